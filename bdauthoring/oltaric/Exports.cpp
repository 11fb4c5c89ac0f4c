// The eight exported C functions of the library, thin wrappers over CJobControl.
#include "Oltaric.h"

#include "JobControl.h"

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
}
