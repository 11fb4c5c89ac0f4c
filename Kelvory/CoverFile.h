// CCoverFile: ".cover" and ".covtempl" files: the document's archive in a file. Reading takes the
// whole file into memory and resolves pictures against the file's own folder; writing goes to a
// temporary file beside the target that replaces it only when complete.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class CKelvoryDoc;

class CCoverFile {
public:
    // A file that cannot be opened, read or written.
    class FileError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Appends the archive's content to the document (callers empty it first); throws
    // CArchiveException.
    static void Read(CKelvoryDoc& doc, std::span<const std::uint8_t> data, const std::string& folder = {});
    static std::vector<std::uint8_t> Write(CKelvoryDoc& doc);

    // Throw FileError or CArchiveException.
    static void Load(CKelvoryDoc& doc, const std::string& path);
    static void Save(CKelvoryDoc& doc, const std::string& path);

    static constexpr std::uintmax_t kMaxFileSize = 256u << 20;
};
