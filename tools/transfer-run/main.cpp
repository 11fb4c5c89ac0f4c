// transfer-run: runs the real document headless, as the send-to mode does: the files are queued
// from the computer source to the named target and the queue is served every 100 ms until it is
// empty. For the computer target, --format, --profile and --out choose the handler, its profile
// and the folder. With --source cd the tracks (1-based numbers) of the audio CD in the drive (a
// device path or cue:IMAGE.cue) are transferred instead. Exits 0 only when every file or track
// was transferred.
#include "devices/AudioCDSrcDev.h"
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/StandardDevices.h"

#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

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
        if (code != NOTIFY_TASK_FINISHED)
            return;
        ++finished;
        if (auto* task = dynamic_cast<CTranscodeTask*>(reinterpret_cast<ITask*>(param)))
            std::printf("finished: %s\n", task->GetOutputPath().c_str());
    }
    int finished = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: transfer-run --target NAME [--format N] [--profile M] [--out DIR] FILE...\n"
                 "       transfer-run --target NAME --source cd --drive ID --tracks N[,N...]\n"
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
    std::string sourceKind;
    std::string drive;
    std::vector<int> tracks;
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
        else if (arg == "--source" && (v = value()))
            sourceKind = v;
        else if (arg == "--drive" && (v = value()))
            drive = v;
        else if (arg == "--tracks" && (v = value())) {
            for (const char* p = v; *p;) {
                char* end = nullptr;
                const long n = std::strtol(p, &end, 10);
                if (end == p || n < 1 || n > 99 || (*end && *end != ','))
                    return Usage();
                tracks.push_back(int(n));
                p = *end ? end + 1 : end;
            }
        }
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            files.push_back(std::filesystem::absolute(arg).string());
    }
    const bool fromCd = sourceKind == "cd";
    if (!sourceKind.empty() && !fromCd)
        return Usage();
    if (target.empty() || (fromCd ? (drive.empty() || tracks.empty() || !files.empty()) : files.empty()))
        return Usage();
    if (fromCd && drive.rfind("cue:", 0) == 0 && drive.size() > 4 && drive[4] != '/')
        drive = "cue:" + std::filesystem::absolute(drive.substr(4)).string();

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
        if (fromCd) {
            auto* cd = dynamic_cast<CAudioCDSrcDev*>(doc->FindDeviceByGuid(DEVICEID_AUDIOCD_SOURCE));
            auto* to = dynamic_cast<CTargetDevice*>(doc->FindDeviceByName(target, 1));
            if (!cd || !to || !to->IsAvailable() || !cd->SelectDrive(drive) || !cd->ReadTracks()) {
                std::fprintf(stderr, "transfer-run: no audio CD in %s\n", drive.c_str());
                result = 1;
            } else if (!cd->CheckTrackNumbers(tracks)) {
                std::fprintf(stderr, "transfer-run: the disc in %s lacks a track asked for\n", drive.c_str());
                result = 1;
            } else {
                doc->AddTasks(cd, nullptr, to);
                UI().RunTaskList(*doc, true);
                if (counter.finished != int(tracks.size()) || ui->ErrorCount() > 0)
                    result = 1;
            }
        } else if (!doc->SendTo(target, files)) {
            std::fprintf(stderr, "%s\n", FormatText(LoadStringText(280), {target}).c_str());
            result = 1;
        } else if (counter.finished != int(files.size()) || ui->ErrorCount() > 0) {
            result = 1;
        }
        doc->RemoveView(&counter);
    }
    CoUninitialize();
    return result;
}
