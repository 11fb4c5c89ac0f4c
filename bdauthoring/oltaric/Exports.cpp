// The eight exported C functions of the library, thin wrappers over CJobControl.
#include "Oltaric.h"

#include "JobControl.h"
#include "StatusReasons.h"

#include <cstring>

using oltaric::CJobControl;

extern "C" {

OLTARIC_EXPORT void fuAbort(void) { CJobControl::Instance().Abort(); }

OLTARIC_EXPORT void fuAbort_BD(void) { CJobControl::Instance().Abort(); }

OLTARIC_EXPORT void* fuAuthor(oltaric::AuthoringJob* job) { return CJobControl::Instance().StartAuthoring(job); }

OLTARIC_EXPORT void fuAuthor_Script(HWND window, const char* scriptPath) {
    CJobControl::Instance().AuthorScript(msg::HandleToDword(window), scriptPath);
}

OLTARIC_EXPORT void fuAuthor_Script_BD(HWND window, const char* scriptPath) {
    CJobControl::Instance().AuthorScript(msg::HandleToDword(window), scriptPath);
}

OLTARIC_EXPORT void* fuImage(oltaric::AuthoringJob* job) { return CJobControl::Instance().StartImage(job); }

OLTARIC_EXPORT void fuImage_Script_BD(void*, void*) { CJobControl::Instance().ClearAbortIfIdle(); }

OLTARIC_EXPORT std::int32_t fuStatus(void) { return CJobControl::Instance().Status(); }

OLTARIC_EXPORT std::int32_t fuStatusReason(std::int32_t code, char* buffer, std::uint32_t size) {
    std::string reason = oltaric::TakeStatusReason(code);
    if (!buffer || size == 0)
        return std::int32_t(reason.size());
    std::size_t n = std::min<std::size_t>(reason.size(), size - 1);
    std::memcpy(buffer, reason.data(), n);
    buffer[n] = 0;
    return std::int32_t(n);
}
}
