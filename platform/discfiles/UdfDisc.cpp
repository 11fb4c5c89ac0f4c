// UdfDisc: UDF images and optical devices read through libudfread.
#include "discfiles/UdfDisc.h"

#include <mutex>

extern "C" {
#include <udfread/udfread.h>
}

namespace discfiles {

// The libudfread handle and the lock that serialises every call into it.
struct UdfState {
    std::mutex lock;
    udfread* udf = nullptr;
    ~UdfState() {
        if (udf)
            udfread_close(udf);
    }
};

namespace {

class UdfFile : public IDiscFile {
public:
    UdfFile(std::shared_ptr<UdfState> state, UDFFILE* file, std::uint64_t size)
        : state_(std::move(state)), file_(file), size_(size) {}
    ~UdfFile() override {
        std::lock_guard guard(state_->lock);
        udfread_file_close(file_);
    }
    UdfFile(const UdfFile&) = delete;
    UdfFile& operator=(const UdfFile&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* done) override {
        *done = 0;
        if (offset >= size_ || size == 0)
            return true;
        if (size > size_ - offset)
            size = std::size_t(size_ - offset);
        std::lock_guard guard(state_->lock);
        if (udfread_file_seek(file_, std::int64_t(offset), UDF_SEEK_SET) != std::int64_t(offset))
            return false;
        auto* out = static_cast<char*>(buffer);
        while (*done < size) {
            ssize_t n = udfread_file_read(file_, out + *done, size - *done);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            *done += std::size_t(n);
        }
        return *done == size; // the size is known, so fewer bytes mean a failed read
    }

private:
    std::shared_ptr<UdfState> state_;
    UDFFILE* file_;
    std::uint64_t size_;
};

// Walks the first `count` names of `parts` from the root, matching each without regard to case;
// the open folder (the caller closes it), or null.
UDFDIR* OpenFolder(udfread* udf, const std::vector<std::string>& parts, std::size_t count) {
    UDFDIR* dir = udfread_opendir(udf, "/");
    for (std::size_t i = 0; dir && i < count; ++i) {
        UDFDIR* next = nullptr;
        udfread_dirent entry{};
        udfread_rewinddir(dir);
        while (udfread_readdir(dir, &entry)) {
            if (entry.d_type == UDF_DT_DIR && entry.d_name && SameName(entry.d_name, parts[i])) {
                next = udfread_opendir_at(dir, entry.d_name);
                break;
            }
        }
        udfread_closedir(dir);
        dir = next;
    }
    return dir;
}

// The stored name of the entry of `dir` matching `name` with the wanted type; empty when none.
std::string FindEntry(UDFDIR* dir, const std::string& name, unsigned type) {
    udfread_dirent entry{};
    udfread_rewinddir(dir);
    while (udfread_readdir(dir, &entry)) {
        if (entry.d_type == type && entry.d_name && SameName(entry.d_name, name))
            return entry.d_name;
    }
    return {};
}

bool ValidParts(const std::vector<std::string>& parts) {
    for (const auto& p : parts)
        if (p == "." || p == "..")
            return false;
    return true;
}

} // namespace

std::unique_ptr<UdfDisc> UdfDisc::Create(const std::string& id, const std::string& imagePath) {
    auto state = std::make_shared<UdfState>();
    state->udf = udfread_init();
    if (!state->udf)
        return nullptr;
    if (udfread_open(state->udf, imagePath.c_str()) < 0) {
        udfread_close(state->udf);
        state->udf = nullptr;
        return nullptr;
    }
    return std::unique_ptr<UdfDisc>(new UdfDisc(id, std::move(state)));
}

UdfDisc::UdfDisc(std::string id, std::shared_ptr<UdfState> state) : id_(std::move(id)), state_(std::move(state)) {}

UdfDisc::~UdfDisc() = default;

std::string UdfDisc::Label() const {
    std::lock_guard guard(state_->lock);
    const char* v = udfread_get_volume_id(state_->udf);
    return v ? std::string(v) : std::string();
}

bool UdfDisc::Exists(std::string_view path) {
    auto parts = SplitDiscPath(path);
    if (parts.empty() || !ValidParts(parts))
        return false;
    std::lock_guard guard(state_->lock);
    UDFDIR* dir = OpenFolder(state_->udf, parts, parts.size() - 1);
    if (!dir)
        return false;
    bool found = !FindEntry(dir, parts.back(), UDF_DT_REG).empty();
    udfread_closedir(dir);
    return found;
}

std::vector<DirEntry> UdfDisc::List(std::string_view folder) {
    std::vector<DirEntry> out;
    auto parts = SplitDiscPath(folder);
    if (!ValidParts(parts))
        return out;
    std::lock_guard guard(state_->lock);
    UDFDIR* dir = OpenFolder(state_->udf, parts, parts.size());
    if (!dir)
        return out;
    std::vector<DirEntry> found;
    udfread_dirent entry{};
    while (udfread_readdir(dir, &entry)) {
        if (!entry.d_name || (entry.d_type != UDF_DT_DIR && entry.d_type != UDF_DT_REG))
            continue;
        std::string name = entry.d_name;
        if (name == "." || name == "..")
            continue;
        DirEntry e;
        e.name = name;
        e.isFolder = entry.d_type == UDF_DT_DIR;
        found.push_back(std::move(e));
    }
    for (auto& e : found) {
        if (!e.isFolder) {
            if (UDFFILE* f = udfread_file_openat(dir, e.name.c_str())) {
                e.size = std::uint64_t(std::max<std::int64_t>(0, udfread_file_size(f)));
                udfread_file_close(f);
            }
        }
        out.push_back(std::move(e));
    }
    udfread_closedir(dir);
    return out;
}

std::unique_ptr<IDiscFile> UdfDisc::Open(std::string_view path) {
    auto parts = SplitDiscPath(path);
    if (parts.empty() || !ValidParts(parts))
        return nullptr;
    std::lock_guard guard(state_->lock);
    UDFDIR* dir = OpenFolder(state_->udf, parts, parts.size() - 1);
    if (!dir)
        return nullptr;
    std::string name = FindEntry(dir, parts.back(), UDF_DT_REG);
    UDFFILE* file = name.empty() ? nullptr : udfread_file_openat(dir, name.c_str());
    udfread_closedir(dir);
    if (!file)
        return nullptr;
    std::int64_t size = udfread_file_size(file);
    if (size < 0) {
        udfread_file_close(file);
        return nullptr;
    }
    return std::make_unique<UdfFile>(state_, file, std::uint64_t(size));
}

} // namespace discfiles
