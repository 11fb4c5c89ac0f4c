// bdmux_bench: times one clip build (clip, clip information, entry points) of an AVC elementary
// stream with AC-3 audio and prints the input megabytes a second.
//   bdmux_bench VIDEO.264 AUDIO.ac3 OUTFOLDER
#include "AuthoringJob.h"
#include "AvcStreamBuilder.h"
#include "BDFolderTree.h"
#include "ClipRecords.h"
#include "JobRecordAlloc.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bdmux_bench VIDEO.264 AUDIO.ac3 OUTFOLDER\n");
        return 2;
    }
    // The record in fresh zero pages, as the library makes its own: the titles and menus a clip
    // build never reads take no memory.
    oltaric::JobRecordPtr job = oltaric::NewJobRecord();
    if (!job)
        return 1;
    std::string folder = std::filesystem::absolute(argv[3]).string();
    std::strncpy(job->BDFolder, folder.c_str(), sizeof job->BDFolder - 1);
    std::strncpy(job->Title[0].Video_File, argv[1], oltaric::kPathSize - 1);
    std::strncpy(job->Title[0].Audio_File[0], argv[2], oltaric::kPathSize - 1);
    job->Title[0].Option_Video_Aspect_Ratio = 3;
    job->Title_Count = 1;
    if (oltaric::CreateBDFolderTree(folder, true) != 0)
        return 1;
    auto info = std::make_unique<oltaric::ClipProgramInfo>();
    oltaric::CAvcStreamBuilder builder;
    auto start = std::chrono::steady_clock::now();
    int r = builder.Build(0, *job, *info);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double mb = double(std::filesystem::file_size(argv[1]) + std::filesystem::file_size(argv[2])) / 1e6;
    std::printf("result=%d input_mb=%.1f seconds=%.2f mb_per_s=%.1f\n", r, mb, seconds, mb / seconds);
    return r == 0 ? 0 : 1;
}
