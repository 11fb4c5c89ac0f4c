// A real-time file of 2,500,000,000 bytes (sparse) is split into three extents 524,256 blocks
// apart and reads back whole through libudfread. Slow: it copies 2.5 GB.
#include "ImageProbe.h"
#include "ImageStatus.h"
#include "UdfImage.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace udfimage;
using namespace udftest;

TEST(UdfLargeFile, SplitIntoExtents) {
    std::string pattern = (fs::temp_directory_path() / "udf-large-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    WriteFile(dir + "/BD/BDMV/index.bdmv", 100, 1);
    const std::string big = dir + "/BD/BDMV/STREAM/00001.m2ts";
    WriteFile(big, 1000, 2);
    fs::resize_file(big, 2500000000ull);
    {
        std::fstream tail(big, std::ios::in | std::ios::out | std::ios::binary);
        tail.seekp(2499999000);
        tail.write("end of the large file", 21);
    }
    UdfImageOptions o;
    o.clock = [] { return std::int64_t(1798803000); };
    o.timeZoneMinutes = 60;
    std::vector<int> progress;
    o.onProgress = [&](int p) { progress.push_back(p); };
    const std::string image = dir + "/big.iso";
    ASSERT_EQ(BuildUdfImage(dir + "/BD", image, o).status, kStatusImageBuilt);

    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    QJsonObject c = CheckImage(image);
    EXPECT_TRUE(c["errors"].toArray().isEmpty());
    bool found = false;
    for (auto v : c["entries"].toArray()) {
        QJsonObject e = v.toObject();
        if (e["path"].toString() != "/BDMV/STREAM/00001.m2ts")
            continue;
        found = true;
        EXPECT_EQ(e["type"].toInt(), 249);
        QJsonArray ads = e["ads"].toArray();
        ASSERT_EQ(ads.size(), 3);
        const double lens[] = {1073676288, 1073676288, 352647424};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ads[k].toArray()[0].toDouble(), lens[k]);
            EXPECT_EQ(ads[k].toArray()[2].toInt(), 0);
            EXPECT_EQ(ads[k].toArray()[1].toDouble() - ads[0].toArray()[1].toDouble(), 524256.0 * k);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(WalkWithUdfread(image), WalkFolders({{"BDMV", dir + "/BD/BDMV"}}));
    fs::remove_all(dir);
}
