// Fuzz target: any bytes read as a cover file either load or raise an archive error; a loaded
// document writes back and reads again.
#include "CoverFile.h"
#include "KelvoryDoc.h"
#include "archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {
// Finds no picture, so that every image object also runs the fallback lookup.
class NoPictures : public IPictureLoader {
public:
    std::shared_ptr<IPicture> Load(const std::string&) override { return nullptr; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoPictures pictures;
    CKelvoryDoc doc(CTemplateCatalog("", ""), &pictures);
    try {
        CCoverFile::Read(doc, std::span<const std::uint8_t>(data, size), "/nonexistent/covers");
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
