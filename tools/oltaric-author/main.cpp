// oltaric-author: runs an XML authoring script through the library's fuAuthor_Script_BD, prints
// every status code with its text (and, after a refusal or failure, a line with its reason) and
// the progress, waits for the job's end and exits 0 only on success, 2 when cancelled by SIGINT
// or SIGTERM (through the library's own cancel, so nothing of the job is left behind).
// "--dump SCRIPT.xml" reads the script and prints the filled job record instead; "--still PICTURE
// OUT.m2v [--tv 3|4] [--aspect 2|3|4]" codes one picture with the still encoder (as oltaric-still).
#include "JobDump.h"
#include "Oltaric.h"
#include "ScriptReader.h"
#include "StatusCodes.h"
#include "StillCommand.h"
#include "messages/Messages.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

using namespace oltaric;

namespace {

std::atomic<int> g_cancel{0};

void OnSignal(int) { g_cancel.store(1); }

int Usage() {
    std::cerr << "usage: oltaric-author SCRIPT.xml\n       oltaric-author --dump SCRIPT.xml\n"
                 "       oltaric-author --still PICTURE OUT.m2v [--tv 3|4] [--aspect 2|3|4]\n";
    return 2;
}

int Dump(const char* path) {
    auto job = std::make_unique<AuthoringJob>();
    CScriptReader reader;
    std::string error = reader.ReadScript(path, *job);
    DumpJob(*job, std::cout);
    if (!error.empty()) {
        std::cout << "error = " << error << "\n";
        return 1;
    }
    return 0;
}

bool IsFinalCode(std::uintptr_t code) {
    switch (code) {
    case 1954: case 1956: case 1958: case 1960: case 1980: case 1999: case 8800: case 8900:
        return true;
    default:
        return false;
    }
}

// The reason the library gave for `code`, printed on its own line after the status.
void PrintReason(std::uintptr_t code) {
    char reason[1024];
    if (fuStatusReason(std::int32_t(code), reason, sizeof reason) > 0)
        std::cout << "reason: " << reason << std::endl;
}

int Author(const char* path) {
    msg::MessageQueue queue;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    fuAuthor_Script_BD(queue.Handle(), path);
    bool cancelSent = false;
    for (;;) {
        if (g_cancel.load() == 1 && !cancelSent) {
            fuAbort();
            cancelSent = true;
            std::cout << "cancel requested" << std::endl;
        }
        auto m = queue.Queue().Wait(std::chrono::milliseconds(100));
        if (!m)
            continue;
        if (m->message == WM_BD_STATUS) {
            const char* text = StatusText(std::int32_t(m->wParam));
            std::cout << "status " << m->wParam;
            if (text)
                std::cout << " " << text;
            std::cout << std::endl;
            PrintReason(m->wParam);
            if (IsFinalCode(m->wParam)) {
                if (m->wParam == 1960)
                    std::cout << "see ErrorLog.txt in the output folder" << std::endl;
                return m->wParam == kTerminatedByUser ? 2 : 1;
            }
        } else if (m->message == WM_BD_PROGRESS) {
            std::cout << "progress " << m->lParam << "%" << std::endl;
        } else if (m->message == WM_BD_COMPLETE) {
            std::cout << "complete " << m->wParam << std::endl;
            if (m->wParam == kCompleteJob)
                return 0;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--still"))
        return RunStillCommand("oltaric-author --still", argc - 2, argv + 2);
    if (argc == 3 && !std::strcmp(argv[1], "--dump"))
        return Dump(argv[2]);
    if (argc == 2 && argv[1][0] != '-')
        return Author(argv[1]);
    return Usage();
}
