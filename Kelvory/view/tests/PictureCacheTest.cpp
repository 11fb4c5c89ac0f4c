// The picture cache: a picture is decoded once per path while its file is unchanged, again when
// the file changes, and a missing file is never cached.
#include "CachedPictureLoader.h"

#include "../../tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct CountingLoader : IPictureLoader {
    struct Pic : IPicture {
        int Width() const override { return 1; }
        int Height() const override { return 1; }
    };
    int decodes = 0;
    std::shared_ptr<IPicture> Load(const std::string& path) override {
        if (!std::filesystem::exists(path))
            return nullptr;
        ++decodes;
        return std::make_shared<Pic>();
    }
};

TEST(CachedPictureLoader, DecodesOncePerUnchangedFile) {
    covertest::TempFolder dir;
    const std::string a = dir / "a.png";
    std::ofstream(a) << "one";
    CountingLoader inner;
    kelvory::CachedPictureLoader cache(inner, 2);
    const auto first = cache.Load(a);
    EXPECT_EQ(cache.Load(a), first);
    EXPECT_EQ(inner.decodes, 1);

    std::ofstream(a) << "changed contents";
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
    EXPECT_NE(cache.Load(a), first);
    EXPECT_EQ(inner.decodes, 2);

    EXPECT_EQ(cache.Load(dir / "missing.png"), nullptr);
    EXPECT_EQ(cache.Size(), 1u);

    // Beyond its capacity the least recently used entry goes.
    for (const char* n : {"b.png", "c.png"})
        std::ofstream(dir / n) << n;
    cache.Load(dir / "b.png");
    cache.Load(dir / "c.png");
    EXPECT_EQ(cache.Size(), 2u);
    const int before = inner.decodes;
    cache.Load(dir / "c.png");
    EXPECT_EQ(inner.decodes, before) << "the newest stays";
    cache.Load(a);
    EXPECT_EQ(inner.decodes, before + 1) << "the oldest was dropped";
}

} // namespace
