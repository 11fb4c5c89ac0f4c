// Support of the multiplexer tests: input fixtures made once per run with ffmpeg (under a lock,
// published by rename), a job for one title, and a checker of our own for finished clips (arrival
// times, PCR, packet count, rate) that reads nothing but the clip's bytes.
#pragma once

#include "AuthoringJob.h"
#include "BDFolderTree.h"
#include "TestUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace muxtest {

inline std::string DataDir() {
    const char* d = std::getenv("SUITE_TEST_DATA");
    std::string dir = (d && *d) ? std::string(d) + "/mux" : std::filesystem::temp_directory_path().string() + "/oltaric-mux";
    std::filesystem::create_directories(dir);
    return dir;
}

// The fixture `name`, made by `command` (which writes the file named by {out}) when missing.
inline std::string Fixture(const std::string& name, const std::string& command) {
    std::string path = DataDir() + "/" + name;
    if (std::filesystem::exists(path))
        return path;
    std::string lockPath = path + ".lock";
    int fd = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    if (!std::filesystem::exists(path)) {
        std::string tmp = path + ".tmp" + std::to_string(::getpid());
        std::string cmd = command;
        for (std::size_t at; (at = cmd.find("{out}")) != std::string::npos;)
            cmd.replace(at, 5, "'" + tmp + "'");
        auto out = testutil::Run(cmd + " 2>&1");
        if (out.status == 0 && std::filesystem::exists(tmp))
            std::filesystem::rename(tmp, path);
        else
            std::fprintf(stderr, "fixture %s failed: %s\n", name.c_str(), out.text.c_str());
    }
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
    return path;
}

inline std::unique_ptr<oltaric::AuthoringJob> MakeJob(const std::string& folder) {
    auto job = std::make_unique<oltaric::AuthoringJob>();
    std::memset(job.get(), 0, sizeof(oltaric::AuthoringJob));
    std::strncpy(job->BDFolder, folder.c_str(), sizeof job->BDFolder - 1);
    job->Title_Count = 1;
    oltaric::CreateBDFolderTree(folder, true);
    return job;
}

inline void SetPath(char* field, const std::string& path) { std::strncpy(field, path.c_str(), oltaric::kPathSize - 1); }

struct ClipCheck {
    bool syncOk = true;
    bool atsMonotonic = true;
    bool pcrOffsetConstant = true;
    bool pcrSeen = false;
    std::uint64_t maxPcrGap = 0; // 27 MHz
    std::uint64_t packets = 0;
    double peakBitsPerSecond = 0; // over any 0.5 s of arrival time
    std::uint64_t audioPackets = 0;
    std::uint64_t videoPackets = 0;
    std::uint64_t audioLate = 0; // audio packets that arrive after their frame is presented
};

inline ClipCheck CheckClip(const std::string& path) {
    ClipCheck c;
    std::string d = testutil::ReadFile(path);
    std::vector<std::uint64_t> ats;
    std::uint64_t base = 0, last30 = 0;
    bool first = true, haveOffset = false;
    std::int64_t offset = 0;
    std::uint64_t lastPcrAts = 0;
    std::uint64_t lastAudioPts = 0;
    for (std::size_t at = 0; at + 192 <= d.size(); at += 192) {
        const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
        ++c.packets;
        if (p[4] != 0x47)
            c.syncOk = false;
        std::uint64_t t30 = ((std::uint64_t(p[0] & 0x3F) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
        if (!first && t30 < last30)
            base += std::uint64_t(1) << 30;
        std::uint64_t t = base + t30;
        if (!first && t < ats.back())
            c.atsMonotonic = false;
        // a wrap is only believable when the clock had come near the top
        if (!first && t30 < last30 && last30 < (std::uint64_t(1) << 30) - 50000000)
            c.atsMonotonic = false;
        first = false;
        last30 = t30;
        ats.push_back(t);
        int pid = ((p[5] & 0x1F) << 8) | p[6];
        if (pid == 0x1100) {
            ++c.audioPackets;
            std::size_t pay = (p[7] & 0x20) ? 9u + p[8] : 8u;
            if ((p[5] & 0x40) && pay + 14 <= 192 && p[pay] == 0 && p[pay + 1] == 0 && p[pay + 2] == 1) {
                const unsigned char* s = p + pay + 9;
                lastAudioPts = (std::uint64_t((s[0] >> 1) & 7) << 30) | (std::uint64_t(s[1]) << 22) |
                               (std::uint64_t(s[2] >> 1) << 15) | (std::uint64_t(s[3]) << 7) | (s[4] >> 1);
            }
            if (haveOffset && lastAudioPts && std::int64_t(t) + offset > std::int64_t(lastAudioPts * 300))
                ++c.audioLate;
        }
        if (pid == 0x1011)
            ++c.videoPackets;
        bool af = p[7] & 0x20;
        if (af && p[8] >= 7 && (p[9] & 0x10)) {
            std::uint64_t b = (std::uint64_t(p[10]) << 25) | (p[11] << 17) | (p[12] << 9) | (p[13] << 1) | (p[14] >> 7);
            std::uint64_t ext = (std::uint64_t(p[14] & 1) << 8) | p[15];
            std::uint64_t pcr = b * 300 + ext;
            std::int64_t off = std::int64_t(pcr) - std::int64_t(t);
            if (haveOffset && off != offset)
                c.pcrOffsetConstant = false;
            offset = off;
            haveOffset = true;
            if (c.pcrSeen)
                c.maxPcrGap = std::max(c.maxPcrGap, t - lastPcrAts);
            lastPcrAts = t;
            c.pcrSeen = true;
        }
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < ats.size(); ++i) {
        while (ats[i] - ats[j] > 13500000)
            ++j;
        double bits = double(i - j + 1) * 188 * 8;
        c.peakBitsPerSecond = std::max(c.peakBitsPerSecond, bits / 0.5);
    }
    return c;
}

inline std::string ClipOf(const std::string& folder, int n = 0) {
    char name[64];
    std::snprintf(name, sizeof name, "/BDMV/STREAM/%05d.m2ts", n);
    return folder + name;
}
inline std::string ClpiOf(const std::string& folder, int n = 0) {
    char name[64];
    std::snprintf(name, sizeof name, "/BDMV/CLIPINF/%05d.clpi", n);
    return folder + name;
}

} // namespace muxtest
