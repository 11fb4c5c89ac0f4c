// The ".vid" project file reader on arbitrary bytes: every failure is an archive exception, and
// what it accepts is written back and read again to the same bytes.
#include "ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fenmarrow::ProjectRecord project;
    try {
        CArchive in(std::span(data, size));
        project = fenmarrow::ReadProject(in);
    } catch (const CArchiveException&) {
        return 0;
    }
    CArchive out;
    fenmarrow::WriteProject(out, project);
    CArchive again(out.Data());
    CArchive out2;
    fenmarrow::WriteProject(out2, fenmarrow::ReadProject(again));
    if (out2.Data() != out.Data())
        std::abort();
    return 0;
}
