// Disc files: read access to the files of a video or data disc, whether the disc is a mounted
// folder, an ISO image or an optical device read directly (UDF, no mount needed).
//
// Paths inside a disc are relative to its root, separated by '/' (a '\' is taken as a separator
// too) and looked up without regard to ASCII case, since discs mounted with lower-case names
// exist. A disc is named by an opaque id: a folder, an image file or a device path.
//
// Threads: a disc and its open files may be used from several threads; every object guards its
// own state (an image's reads share one lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace discfiles {

// One open file of a disc, read at explicit positions.
class IDiscFile {
public:
    virtual ~IDiscFile() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `size` bytes at `offset` into `buffer`; *done tells how many came (fewer only
    // at the end of the file). False on a read error.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) = 0;
};

struct DirEntry {
    std::string name; // as stored on the disc
    bool isFolder = false;
    std::uint64_t size = 0; // files only
};

class IDiscFileSystem {
public:
    virtual ~IDiscFileSystem() = default;
    // The id the disc was opened with (for a VIDEO_TS folder: the folder that holds it). A disc
    // path joined to it with JoinDiscPath resolves back into this disc.
    virtual const std::string& Id() const = 0;
    // Volume label (the image's volume id; empty for a folder whose label is unknown).
    virtual std::string Label() const = 0;
    // True when the path names an existing file (not a folder).
    virtual bool Exists(std::string_view path) = 0;
    // The entries of a folder ("" is the root); empty when there is no such folder.
    virtual std::vector<DirEntry> List(std::string_view folder) = 0;
    // Opens a file for reading; null when it does not exist or cannot be opened.
    virtual std::unique_ptr<IDiscFile> Open(std::string_view path) = 0;
};

// Opens a disc by its id: a folder (the disc root, or its VIDEO_TS folder, whose parent is then
// the root and the disc's id), an image file, or a block device (read through its mount point when mounted,
// directly otherwise). Null when the id names nothing readable.
std::unique_ptr<IDiscFileSystem> OpenDisc(const std::string& id);

// A disc and the path of one file on it, found from a single path string as the descriptor of a
// title carries it: "<disc id>/<path on the disc>". The longest existing prefix decides: an image
// or device gives the rest as the path inside it; a folder gives a folder disc with the rest
// looked up without regard to case.
struct DiscPath {
    std::unique_ptr<IDiscFileSystem> disc;
    std::string path;
};
DiscPath ResolveDiscPath(const std::string& fullPath);

// "<disc id>/<path>" as ResolveDiscPath reads it back.
std::string JoinDiscPath(const std::string& discId, std::string_view path);

// Reads a whole file into memory; false on a read error or when it is larger than maxSize.
bool ReadWholeFile(IDiscFile& file, std::uint64_t maxSize, std::vector<std::uint8_t>& out);

// The path split into its components (separators '/' and '\', empty components dropped).
std::vector<std::string> SplitDiscPath(std::string_view path);
// ASCII-only case-insensitive comparison of two names.
bool SameName(std::string_view a, std::string_view b);

} // namespace discfiles
