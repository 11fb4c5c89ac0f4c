// One title or track that a target device reports for the cover export.
#pragma once

#include <string>

class CDeviceTitle {
public:
    std::string title;
    std::string artist;
    std::string playTime;
};
