// bdgraphics_bench: times one graphics step of the authoring library on its own.
//   bdgraphics_bench pg SCRIPT OUTFOLDER   the bitmap subtitles of SCRIPT into OUTFOLDER/SUB.MPG
//                                          (1920 x 1080, 23.976 Hz, from 1,048,560)
// Exit 0 when built, 1 on failure (the log's reason printed), 2 on a wrong command line,
// 130 when cancelled by SIGINT or SIGTERM.
#include "AuthoringJob.h"
#include "BDFolderTree.h"
#include "LogFile.h"
#include "PgStreamBuilder.h"
#include "PgStreamStep.h"
#include "TitleAudio.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {
std::atomic<std::int32_t> gAbort{0};
void OnSignal(int) { gAbort = 1; }
} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "pg") != 0) {
        std::fprintf(stderr, "usage: bdgraphics_bench pg SCRIPT OUTFOLDER\n");
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto job = std::make_unique<oltaric::AuthoringJob>();
    std::memset(job.get(), 0, sizeof(oltaric::AuthoringJob));
    std::error_code ec;
    std::filesystem::create_directories(argv[3], ec);
    std::string folder = std::filesystem::absolute(argv[3]).string();
    std::strncpy(job->BDFolder, folder.c_str(), sizeof job->BDFolder - 1);
    std::strncpy(job->Title[0].Subtitle_File[0], argv[2], oltaric::kPathSize - 1);
    job->Title_Count = 1;
    oltaric::LogFile log;
    const std::string logPath = folder + "/LogFile.txt";
    log.Open(logPath);
    oltaric::CWorker worker;
    worker.m_pAbortFlag = &gAbort;
    worker.m_pLog = &log;
    auto start = std::chrono::steady_clock::now();
    int r = oltaric::RunPgStreamBuilder(worker, *job, 0, 1920, 1080, oltaric::kTitleStartPts, 1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    log.Close();
    if (gAbort) {
        std::fprintf(stderr, "cancelled\n");
        return 130;
    }
    if (r != 0) {
        std::ifstream in(logPath);
        std::cerr << in.rdbuf();
        return 1;
    }
    auto bytes = std::filesystem::file_size(oltaric::SubtitleIntermediatePath(folder), ec);
    std::printf("result=%d seconds=%.3f sub_bytes=%llu\n", r, seconds, static_cast<unsigned long long>(bytes));
    return 0;
}
