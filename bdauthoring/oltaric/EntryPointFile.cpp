// .EP side files, laid out with bits::BitWriter and read with bits::BitReader.
#include "EntryPointFile.h"

#include "BDFolderTree.h"
#include "ClipRecords.h"
#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace oltaric {

std::string EntryPointFilePath(const std::string& folder, int clipNumber) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.EP", clipNumber);
    return JoinPath(folder, name);
}

bool WriteEntryPointFile(const std::string& path, std::uint8_t kind, const std::uint32_t* pts, std::uint32_t count) {
    bits::BitWriter w(1 + std::size_t(count) * 4);
    w.U8(kind);
    for (std::uint32_t i = 0; i < count && i < MAX_EP_FINE; ++i)
        w.LE32(pts[i]);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(w.Data().data(), 1, w.Size(), f) == w.Size();
    return std::fclose(f) == 0 && ok;
}

std::size_t MaxEntryPointFileSize() {
    return 1 + std::size_t(MAX_EP_FINE) * 4;
}

void ParseEntryPoints(std::span<const std::uint8_t> bytes, std::uint8_t& kind, std::vector<std::uint32_t>& pts) {
    pts.clear();
    kind = 0;
    if (bytes.empty())
        return;
    bits::BitReader r(bytes.first(std::min(bytes.size(), MaxEntryPointFileSize())));
    kind = r.U8();
    while (r.Remaining() >= 4 && pts.size() < MAX_EP_FINE)
        pts.push_back(r.LE32());
}

bool ReadEntryPointFile(const std::string& path, std::uint8_t& kind, std::vector<std::uint32_t>& pts) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> data(MaxEntryPointFileSize());
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    data.resize(std::size_t(in.gcount()));
    ParseEntryPoints(data, kind, pts);
    return true;
}

} // namespace oltaric
