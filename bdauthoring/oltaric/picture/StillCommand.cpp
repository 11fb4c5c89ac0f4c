// The still command: codes one picture with the authoring library's still encoder and writes the
// MPEG-2 elementary stream (the PES packet's payload) to a file, for checks and benchmarks.
#include "StillCommand.h"

#include "BDFolderTree.h"
#include "NavigationFilesAuthor.h"
#include "StatusCodes.h"
#include "StillEncoder.h"
#include "messages/Messages.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

using namespace oltaric;

namespace {

volatile std::sig_atomic_t g_cancelled = 0;

void OnSignal(int) { g_cancelled = 1; }

int Usage(const char* program) {
    std::cerr << "usage: " << program << " PICTURE OUT.m2v [--tv 3|4] [--aspect 2|3|4]\n";
    return 2;
}

// Prints every status the encoder posted.
void PrintStatuses(msg::MessageQueue& queue) {
    while (auto m = queue.Queue().TryGet()) {
        if (m->message != WM_BD_STATUS)
            continue;
        const char* text = StatusText(std::int32_t(m->wParam));
        std::cerr << "status " << m->wParam << (text ? " " : "") << (text ? text : "") << "\n";
    }
}

} // namespace

int oltaric::RunStillCommand(const char* program, int argc, char** argv) {
    if (argc < 2)
        return Usage(program);
    int tv = 3, aspect = 3;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            return Usage(program);
        std::string v = argv[++i];
        if (a == "--tv" && (v == "3" || v == "4"))
            tv = std::stoi(v);
        else if (a == "--aspect" && (v == "2" || v == "3" || v == "4"))
            aspect = std::stoi(v);
        else
            return Usage(program);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    msg::MessageQueue queue;
    CStillEncoder encoder;
    encoder.m_hNotifyWnd = msg::HandleToDword(queue.Handle());
    std::vector<std::uint8_t> pes;
    int r = encoder.Encode(argv[0], 0, tv, aspect, 0, pes);
    PrintStatuses(queue);
    if (g_cancelled) {
        std::cerr << "cancelled\n";
        return 130;
    }
    if (r != 4)
        return 1;
    auto es = std::span<const std::uint8_t>(pes).subspan(CStillEncoder::kPesHeaderBytes);
    std::string out = argv[1], aside = out + ".part";
    bool written = WriteWholeFile(aside, es);
    if (g_cancelled) {
        std::remove(aside.c_str());
        std::cerr << "cancelled\n";
        return 130;
    }
    if (!written || std::rename(aside.c_str(), out.c_str()) != 0) {
        std::cerr << "cannot write " << out << ": " << std::strerror(errno) << "\n";
        std::remove(aside.c_str());
        return 1;
    }
    return 0;
}
