// FolderDisc: disc files in a folder, looked up component by component without regard to case.
#include "discfiles/FolderDisc.h"

#include "core/FileIo.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace discfiles {
namespace {

// A file of the folder, read with pread (safe from several threads at once).
class FolderFile : public IDiscFile {
public:
    FolderFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FolderFile() override { ::close(fd_); }
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
        return core::ReadFileAt(fd_, std::int64_t(offset), buffer, size, done);
    }

private:
    int fd_;
    std::uint64_t size_;
};

// The entry of `dir` whose name matches `name`: the exact name first, then any case.
std::optional<fs::path> FindInFolder(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (fs::exists(exact, ec))
        return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameName(it->path().filename().string(), name))
            return it->path();
    }
    return std::nullopt;
}

} // namespace

FolderDisc::FolderDisc(std::string id, std::string root, std::string label)
    : id_(std::move(id)), root_(std::move(root)), label_(std::move(label)) {}

std::optional<std::string> FolderDisc::Locate(std::string_view path) const {
    fs::path at(root_);
    for (const std::string& part : SplitDiscPath(path)) {
        if (part == "." || part == "..")
            return std::nullopt; // a disc path never leaves the disc
        auto next = FindInFolder(at, part);
        if (!next)
            return std::nullopt;
        at = *next;
    }
    return at.string();
}

bool FolderDisc::Exists(std::string_view path) {
    auto real = Locate(path);
    std::error_code ec;
    return real && fs::is_regular_file(*real, ec);
}

std::vector<DirEntry> FolderDisc::List(std::string_view folder) {
    std::vector<DirEntry> out;
    auto real = Locate(folder);
    if (!real)
        return out;
    std::error_code ec;
    for (fs::directory_iterator it(*real, ec), end; !ec && it != end; it.increment(ec)) {
        DirEntry e;
        e.name = it->path().filename().string();
        std::error_code ec2;
        e.isFolder = it->is_directory(ec2);
        if (!e.isFolder) {
            if (!it->is_regular_file(ec2))
                continue;
            e.size = it->file_size(ec2);
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::unique_ptr<IDiscFile> FolderDisc::Open(std::string_view path) {
    auto real = Locate(path);
    if (!real)
        return nullptr;
    int fd = ::open(real->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FolderFile>(fd, std::uint64_t(st.st_size));
}

} // namespace discfiles
