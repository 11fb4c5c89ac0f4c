// Reading the video manager information file with every field bounds-checked.
#include "dvd/VmgIfo.h"

#include "dvd/VtsIfo.h"

#include "bits/BitReader.h"

namespace dvd {

bool ParseVmgIfo(std::span<const std::uint8_t> file, VmgIfo& out, std::string& error) {
    out = VmgIfo{};
    bits::BitReader r(file);
    if (r.Text(12) != "DVDVIDEO-VMG") {
        error = "not a video manager information file";
        return false;
    }
    r.Seek(0x3E);
    out.titleSets = r.U16();
    r.Seek(0xC4);
    std::uint64_t table = std::uint64_t(r.U32()) * 2048;
    if (!r.ok() || table > file.size()) {
        error = "title table outside the file";
        return false;
    }
    r.Seek(std::size_t(table));
    unsigned count = r.U16();
    r.Skip(6);
    if (count > kMaxTitles) {
        error = "too many titles";
        return false;
    }
    for (unsigned i = 0; i < count && r.ok(); ++i) {
        VmgTitle t;
        r.Skip(1); // playback type
        t.angles = r.U8();
        t.chapters = r.U16();
        r.Skip(2); // parental mask
        t.titleSet = r.U8();
        t.titleInSet = r.U8();
        r.Skip(4); // start sector of the set
        out.titles.push_back(t);
    }
    if (!r.ok()) {
        error = "title table outside the file";
        return false;
    }
    return true;
}

} // namespace dvd
