// Fuzz target: any bytes read as a cover file either load or raise an archive error; a loaded
// document writes back and reads again.
#include "CoverFile.h"
#include "KelvoryDoc.h"
#include "archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    try {
        CCoverFile::Read(doc, std::span<const std::uint8_t>(data, size));
    } catch (const CArchiveException&) {
        return 0;
    }
    std::vector<std::uint8_t> again = CCoverFile::Write(doc);
    CKelvoryDoc back(CTemplateCatalog("", ""));
    CCoverFile::Read(back, again); // must not throw: our own output
    if (CCoverFile::Write(back) != again)
        std::abort();
    (void)doc.ExpandFields(u"<disctitle><tracktitles>");
    return 0;
}
