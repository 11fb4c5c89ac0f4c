// The cache answers only for the same state of a file and forgets the least recently used
// entries beyond its capacity.
#include "medialist/MediaCache.h"

#include <gtest/gtest.h>

namespace medialist {

TEST(MediaCache, AnswersOnlyForTheSameFileState) {
    MediaCache cache(8);
    const MediaFileKey key{"/v/a.mp4", 100, 5};
    cache.Store(key, {"first", nullptr});
    ASSERT_TRUE(cache.Lookup(key));
    EXPECT_EQ(cache.Lookup(key)->caption, "first");
    EXPECT_FALSE(cache.Lookup({"/v/a.mp4", 101, 5})) << "size changed";
    EXPECT_FALSE(cache.Lookup({"/v/a.mp4", 100, 6})) << "written again";
    EXPECT_FALSE(cache.Lookup({"/v/A.mp4", 100, 5})) << "paths compare exactly";
    cache.Store({"/v/a.mp4", 200, 9}, {"second", nullptr});
    EXPECT_FALSE(cache.Lookup(key));
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(MediaCache, ForgetsTheLeastRecentlyUsed) {
    MediaCache cache(3);
    for (int i = 0; i < 3; ++i)
        cache.Store({"/f" + std::to_string(i), 1, 1}, {std::to_string(i), nullptr});
    ASSERT_TRUE(cache.Lookup({"/f0", 1, 1})); // f0 used again: f1 is now the oldest
    cache.Store({"/f3", 1, 1}, {"3", nullptr});
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_TRUE(cache.Lookup({"/f0", 1, 1}));
    EXPECT_FALSE(cache.Lookup({"/f1", 1, 1}));
    EXPECT_TRUE(cache.Lookup({"/f2", 1, 1}));
    EXPECT_TRUE(cache.Lookup({"/f3", 1, 1}));
}

} // namespace medialist
