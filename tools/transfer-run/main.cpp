// transfer-run: runs the real document headless, as the send-to mode does: the files are queued
// from the computer source to the named target and the queue is served every 100 ms until it is
// empty. For the computer target, --format, --profile and --out choose the handler, its profile
// and the folder. Exits 0 only when every file was transferred; SIGINT and SIGTERM cancel the
// running transfer (its partial files are deleted) and end with status 130 or 143.
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/CancelSignals.h"
#include "engine/ConsoleUserInterface.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"

#include "com/Com.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FinishedCounter : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM param) override {
        auto* task = dynamic_cast<CTranscodeTask*>(reinterpret_cast<ITask*>(param));
        if (code == NOTIFY_TASK_FAILED && task)
            std::fprintf(stderr, "failed: %s\n", task->GetFailureDetail().c_str());
        if (code != NOTIFY_TASK_FINISHED)
            return;
        ++finished;
        if (task)
            std::printf("finished: %s\n", task->GetOutputPath().c_str());
    }
    int finished = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: transfer-run --target NAME [--format N] [--profile M] [--out DIR] FILE...\n"
                 "  NAME: a target device's display name (\"Mi PC\" for the computer)\n"
                 "  N: 0 MPEG-2, 1 MPEG-4, 2 FLV, 3 3GP, 4 QuickTime, 5 AVI, 6 WMV, 7 WAV, 8 M4A, 9 MP3\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string target;
    std::string out;
    int format = -1;
    int profile = -1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--target" && (v = value()))
            target = v;
        else if (arg == "--format" && (v = value()))
            format = std::atoi(v);
        else if (arg == "--profile" && (v = value()))
            profile = std::atoi(v);
        else if (arg == "--out" && (v = value()))
            out = v;
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            files.push_back(std::filesystem::absolute(arg).string());
    }
    if (target.empty() || files.empty())
        return Usage();

    InstallCancelSignals();
    CoInitialize(nullptr);
    RegisterTransferComponents();
    auto ui = std::make_shared<CConsoleUserInterface>(stdout);
    SetUserInterface(ui);
    int result = 0;
    {
        auto doc = CreateQuenlixDoc();
        if (auto* computer = dynamic_cast<CComputerTgtDev*>(doc->FindDeviceByName(target, 1))) {
            if (format >= 0)
                computer->SelectFormat(format);
            if (!computer->GetCurrentHandler()) {
                std::fprintf(stderr, "transfer-run: no format %d\n", format);
                return 2;
            }
            if (profile >= 0) {
                if (profile >= computer->GetCurrentHandler()->GetProfileCount()) {
                    std::fprintf(stderr, "transfer-run: no profile %d\n", profile);
                    return 2;
                }
                computer->GetCurrentHandler()->SelectProfile(profile);
            }
            if (!out.empty())
                computer->SetFolderPath(std::filesystem::absolute(out).string());
        }
        FinishedCounter counter;
        doc->AddView(&counter);
        if (!doc->SendTo(target, files)) {
            std::fprintf(stderr, "%s\n", FormatText(LoadStringText(280), {target}).c_str());
            result = 1;
        } else if (counter.finished != int(files.size()) || ui->ErrorCount() > 0) {
            result = 1;
        }
        doc->RemoveView(&counter);
    }
    CoUninitialize();
    if (const int code = CancelSignalExitCode())
        return code;
    return result;
}
