// A media-information object whose answers the test chooses, counting how many were made, and
// able to block inside Open until the test releases it (a hung read).
#pragma once

#include "medialist/MediaInfoRead.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace medialist::test {

struct FakeAnswers {
    HRESULT open = S_OK;
    double duration = 125.9;
    bool video = true;
    bool audio = true;
    SHORT width = 320, height = 240;
    HRESULT thumbnail = S_OK;
    std::vector<std::uint8_t> bitmap; // empty: a valid 64 x 48 grey picture
    LONG rate = 44100;
    SHORT channels = 2, bits = 16;

    std::atomic<int> created{0};
    std::atomic<int> opened{0};
    // While `hold` is set, Open waits until it is cleared.
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    void Release();
};

MediaInfoFactory FakeFactory(std::shared_ptr<FakeAnswers> answers);
// A packed 24-bit bitmap of one colour.
std::vector<std::uint8_t> SolidBitmap(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r);

} // namespace medialist::test
