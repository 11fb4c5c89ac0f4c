// CCoverFile: archive over files and memory.
#include "CoverFile.h"

#include "KelvoryDoc.h"
#include "archive/Archive.h"
#include "core/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

void CCoverFile::Read(CKelvoryDoc& doc, std::span<const std::uint8_t> data, const std::string& folder) {
    CArchive ar(data);
    ar.SetFolder(folder);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
}

std::vector<std::uint8_t> CCoverFile::Write(CKelvoryDoc& doc) {
    CArchive ar;
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    return ar.TakeData();
}

void CCoverFile::Load(CKelvoryDoc& doc, const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw FileError("cannot read " + path + ": " + ec.message());
    if (size > kMaxFileSize)
        throw FileError(path + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError("cannot open " + path);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError("cannot read " + path);
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    Read(doc, data, folder.string());
}

void CCoverFile::Save(CKelvoryDoc& doc, const std::string& path) {
    std::vector<std::uint8_t> data = Write(doc);
    // Written aside, synced and renamed over the earlier file: a crash leaves one or the other.
    std::string error;
    if (!core::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                   &error))
        throw FileError("cannot write " + path + ": " + error);
}
