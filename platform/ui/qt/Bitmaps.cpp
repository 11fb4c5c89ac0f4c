// The process-wide table of bitmap handles.
//
// Threads: every function may be called from any thread; one mutex guards the map and the counter.
// Ownership: the table holds a shared reference to each picture until DeleteBitmap.
#include "ui/qt/Bitmaps.h"

#include <mutex>
#include <unordered_map>

namespace ui {
namespace {

class BitmapTable {
public:
    static BitmapTable& Instance() {
        static BitmapTable table;
        return table;
    }

    HBITMAP Add(std::shared_ptr<QImage> image) {
        if (!image || image->isNull())
            return nullptr;
        std::lock_guard lock(mutex_);
        // Numbers run upwards and wrap below 2^32; a number still registered is skipped.
        for (;;) {
            DWORD candidate = next_;
            next_ = next_ == kLast ? kFirst : next_ + 1;
            if (images_.find(candidate) == images_.end()) {
                images_.emplace(candidate, std::move(image));
                return BitmapFromDword(candidate);
            }
        }
    }

    bool Remove(HBITMAP h) {
        std::shared_ptr<QImage> released;
        std::lock_guard lock(mutex_);
        auto it = images_.find(Key(h));
        if (it == images_.end())
            return false;
        released = std::move(it->second);
        images_.erase(it);
        return true;
    }

    std::shared_ptr<QImage> Find(HBITMAP h) const {
        std::lock_guard lock(mutex_);
        auto it = images_.find(Key(h));
        return it == images_.end() ? nullptr : it->second;
    }

private:
    static constexpr DWORD kFirst = 1;
    static constexpr DWORD kLast = 0xFFFFFFFFu;

    static DWORD Key(HBITMAP h) {
        auto raw = reinterpret_cast<std::uintptr_t>(h);
        return raw > kLast ? 0 : DWORD(raw);
    }

    mutable std::mutex mutex_;
    std::unordered_map<DWORD, std::shared_ptr<QImage>> images_;
    DWORD next_ = kFirst;
};

} // namespace

HBITMAP CreateBitmap(QImage image) {
    if (image.isNull())
        return nullptr;
    return BitmapTable::Instance().Add(std::make_shared<QImage>(std::move(image)));
}

HBITMAP CreateBitmap(std::shared_ptr<QImage> image) { return BitmapTable::Instance().Add(std::move(image)); }

std::shared_ptr<QImage> BitmapImage(HBITMAP bitmap) { return BitmapTable::Instance().Find(bitmap); }

BOOL DeleteBitmap(HBITMAP bitmap) { return BitmapTable::Instance().Remove(bitmap) ? TRUE : FALSE; }

} // namespace ui
