// A picture loader for tests: "loads" the files that exist and records every path it was asked.
#pragma once

#include "PictureLoader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace covertest {

class FakePicture : public IPicture {
public:
    int Width() const override { return 4; }
    int Height() const override { return 3; }
};

class FakePictureLoader : public IPictureLoader {
public:
    std::vector<std::string> asked;
    std::shared_ptr<IPicture> Load(const std::string& path) override {
        asked.push_back(path);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return std::make_shared<FakePicture>();
        return nullptr;
    }
};

} // namespace covertest
