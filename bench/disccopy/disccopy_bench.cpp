// disccopy_bench SOURCE STAGING: copies the video DVD SOURCE (a folder or image) into STAGING as
// the disc copy does before it burns, and prints "seconds=S" for the copy alone. Exit 1 on failure.
#include "DiscCopyJob.h"

#include "com/Com.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: disccopy_bench SOURCE STAGING\n");
        return 2;
    }
    CoInitialize(nullptr);
    disccopy::CDiscCopyJob job;
    std::string reason;
    const auto start = std::chrono::steady_clock::now();
    if (job.Start(discfiles::OpenDisc(argv[1]), argv[2], reason) != disccopy::CDiscCopyJob::StartResult::Started) {
        std::fprintf(stderr, "disccopy_bench: %s\n", reason.c_str());
        return 1;
    }
    job.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (job.Result() != S_OK) {
        std::fprintf(stderr, "disccopy_bench: %s\n", job.Reason().c_str());
        return 1;
    }
    std::printf("bytes=%llu\nseconds=%.3f\n", static_cast<unsigned long long>(job.Copied()), seconds);
    return 0;
}
