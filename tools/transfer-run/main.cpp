// transfer-run: runs the real document headless, as the send-to mode does: the files are queued
// from the computer source to the named target and the queue is served every 100 ms (at once when
// a transfer ends) until it is empty. For the computer target, --format, --profile and --out
// choose the handler, its profile and the folder. With --source cd the tracks (1-based numbers) of the audio CD in the drive (a
// device path or cue:IMAGE.cue) are transferred instead. With --source dvd the video DVD source
// transfers the titles at the given positions of the drive's title list, with the streams and
// positions set on them as the title properties dialog would. With --source online the endpoints
// are set, the search is made as the online page makes it (ten results from --start-index) and
// the results at the given 1-based positions are transferred. With --source slideshow the slide
// show source reads the given slide-show file instead of the user's, and writes it at the end.
// Exits 0 only when every file, track or title was transferred; SIGINT and SIGTERM cancel the
// running transfer (its partial files are deleted) and end with status 130 or 143. At the start,
// the day-old partial files of killed transfers are removed from the targets' folders. It runs
// in the user's locale, as the windowed program does.
#include "devices/AudioCDSrcDev.h"
#include "devices/ComponentSetup.h"
#include "devices/ComputerTgtDev.h"
#include "devices/SlideShowSrcDev.h"
#include "devices/StandardDevices.h"
#include "devices/VideoDVDSrcDev.h"
#include "devices/YouTubeSrcDev.h"

#include "engine/CancelSignals.h"
#include "engine/ConsoleUserInterface.h"
#include "engine/DeviceIds.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/PartialOutput.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "com/Com.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
                 "       transfer-run --target NAME --source cd --drive ID --tracks N[,N...]\n"
                 "       transfer-run --source dvd --drive ID --titles N[,N...] [--audio I] [--subtitles J]\n"
                 "                    [--start SECONDS] [--stop SECONDS] --target NAME [--format N] ...\n"
                 "       transfer-run --source online --feed-base URL --video-base URL --search TEXT\n"
                 "                    [--start-index N] --results N[,N...] --target NAME [--format N] ...\n"
                 "       transfer-run --source slideshow --slideshow FILE.xml --target NAME [--format N] ...\n"
                 "  ID: a DVD folder, an image or a drive; N: 1-based title positions; I, J: 0-based\n"
                 "  stream positions of the title set (J = -1: no subtitles)\n"
                 "  NAME: a target device's display name (\"Mi PC\" for the computer)\n"
                 "  N: 0 MPEG-2, 1 MPEG-4, 2 FLV, 3 3GP, 4 QuickTime, 5 AVI, 6 WMV, 7 WAV, 8 M4A, 9 MP3\n");
    return 2;
}

struct DvdOptions {
    bool used = false;
    std::string drive;
    std::vector<int> titles;
    int audio = 0;
    int subtitles = -1;
    double start = -1;
    double stop = -1;
};

bool ParseTitles(const std::string& text, std::vector<int>& titles) {
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        char* end = nullptr;
        const std::string part = text.substr(at, comma - at);
        const long n = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end || n < 1 || n > 10000)
            return false;
        titles.push_back(int(n));
        at = comma + 1;
    }
    return !titles.empty();
}

// Seconds with a decimal point whatever the user's locale.
bool ParseNumber(const char* text, double& value) {
    const char* last = text + std::strlen(text);
    const auto [end, ec] = std::from_chars(text, last, value);
    return ec == std::errc() && end == last && end != text && std::isfinite(value);
}

// Selects the drive, reads its titles and checks and sets up the chosen ones; false with a
// message when a title does not exist.
bool SetUpDvdSource(CVideoDVDSrcDev& dvd, const DvdOptions& o) {
    dvd.SelectDriveById(std::filesystem::absolute(o.drive).string());
    dvd.ReadTitleSets();
    std::vector<int> indexes;
    for (int n : o.titles) {
        dvd::CTitleInfo* title = dvd.GetTitle(n - 1);
        if (!title) {
            std::fprintf(stderr, "transfer-run: %s has no title %d (%zu titles)\n", o.drive.c_str(), n,
                         dvd.GetTitles().size());
            return false;
        }
        title->audioIndex = o.audio;
        title->subtitleIndex = o.subtitles < 0 ? -1 : o.subtitles;
        title->startPosition = o.start < 0 ? -1 : std::int64_t(std::llround(o.start * 1e7));
        title->stopPosition = o.stop < 0 ? -1 : std::int64_t(std::llround(o.stop * 1e7));
        indexes.push_back(n - 1);
    }
    dvd.SetCheckedTitles(indexes);
    return true;
}

struct OnlineOptions {
    std::string feedBase;
    std::string videoBase;
    std::string search;
    bool searchGiven = false;
    int startIndex = 1;
    std::vector<int> results;
};

// Searches as the page does and checks the results asked for; false with a message when the
// search failed or a position is not on the page.
bool SetUpOnlineSource(CYouTubeSrcDev& online, const OnlineOptions& o, VideoResultList& results) {
    online.SetEndpoints(o.feedBase, o.videoBase);
    const int total = online.SearchVideoFeed(results, o.search, o.startIndex, 10);
    if (total < 0) {
        std::fprintf(stderr, "transfer-run: the search at %s failed\n", o.feedBase.c_str());
        return false;
    }
    std::vector<CVideoSearchResult*> checked;
    for (int n : o.results) {
        if (std::size_t(n) > results.size()) {
            std::fprintf(stderr, "transfer-run: the search gave no result %d (%zu results)\n", n, results.size());
            return false;
        }
        checked.push_back(results[std::size_t(n - 1)].get());
    }
    online.SetCheckedResults(std::move(checked));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The user's locale, as the windowed program has it: nothing read or written may depend on it.
    std::setlocale(LC_ALL, "");
    std::string target;
    std::string out;
    int format = -1;
    int profile = -1;
    std::vector<std::string> files;
    std::string sourceKind;
    std::string drive;
    std::vector<int> tracks;
    DvdOptions dvd;
    OnlineOptions online;
    std::string slideShowFile;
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
        } else if (arg == "--titles" && (v = value())) {
            if (!ParseTitles(v, dvd.titles))
                return Usage();
        } else if (arg == "--audio" && (v = value()))
            dvd.audio = std::atoi(v);
        else if (arg == "--subtitles" && (v = value()))
            dvd.subtitles = std::atoi(v);
        else if (arg == "--start" && (v = value())) {
            if (!ParseNumber(v, dvd.start))
                return Usage();
        } else if (arg == "--stop" && (v = value())) {
            if (!ParseNumber(v, dvd.stop))
                return Usage();
        }
        else if (arg == "--slideshow" && (v = value()))
            slideShowFile = v;
        else if (arg == "--feed-base" && (v = value()))
            online.feedBase = v;
        else if (arg == "--video-base" && (v = value()))
            online.videoBase = v;
        else if (arg == "--search" && (v = value())) {
            online.search = v;
            online.searchGiven = true;
        } else if (arg == "--start-index" && (v = value())) {
            online.startIndex = std::atoi(v);
            if (online.startIndex < 1)
                return Usage();
        } else if (arg == "--results" && (v = value())) {
            if (!ParseTitles(v, online.results))
                return Usage();
        }
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            files.push_back(std::filesystem::absolute(arg).string());
    }
    const bool fromCd = sourceKind == "cd";
    dvd.used = sourceKind == "dvd";
    dvd.drive = drive;
    const bool fromOnline = sourceKind == "online";
    const bool fromSlides = sourceKind == "slideshow";
    if (!sourceKind.empty() && !fromCd && !dvd.used && !fromOnline && !fromSlides)
        return Usage();
    if (fromSlides && (slideShowFile.empty() || !files.empty() || target.empty()))
        return Usage();
    if (fromOnline && (online.feedBase.empty() || online.videoBase.empty() || !online.searchGiven ||
                       online.results.empty() || !files.empty() || target.empty()))
        return Usage();
    if (target.empty() || (fromCd    ? (drive.empty() || tracks.empty() || !files.empty())
                           : dvd.used ? (drive.empty() || dvd.titles.empty() || !files.empty())
                           : fromOnline || fromSlides ? false
                                      : files.empty()))
        return Usage();
    if (fromCd && drive.rfind("cue:", 0) == 0 && drive.size() > 4 && drive[4] != '/')
        drive = "cue:" + std::filesystem::absolute(drive.substr(4)).string();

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
        RemoveStalePartialOutputs(*doc);
        FinishedCounter counter;
        doc->AddView(&counter);
        // Sets the source up, queues its tasks to the target and serves them: 0 when `expected`
        // tasks finished and nothing failed.
        auto runFrom = [&](CSourceDevice* source, const std::function<bool()>& setUp, int expected) {
            auto* to = dynamic_cast<CTargetDevice*>(doc->FindDeviceByName(target, DEVICE_TARGET));
            if (!source || !to || !to->IsAvailable()) {
                std::fprintf(stderr, "%s\n", FormatText(LoadStringText(280), {target}).c_str());
                return 1;
            }
            if (!setUp())
                return 1;
            doc->AddTasks(source, nullptr, to);
            UI().RunTaskList(*doc, true);
            return counter.finished != expected || ui->ErrorCount() > 0 ? 1 : 0;
        };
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
        } else if (dvd.used) {
            auto* source = dynamic_cast<CVideoDVDSrcDev*>(doc->FindDeviceByGuid(DEVICEID_VIDEODVD_SOURCE));
            result = runFrom(source, [&] { return SetUpDvdSource(*source, dvd); }, int(dvd.titles.size()));
        } else if (fromSlides) {
            auto* source = dynamic_cast<CSlideShowSrcDev*>(doc->FindDeviceByGuid(DEVICEID_SLIDESHOW_SOURCE));
            result = runFrom(source, [&] {
                source->UseFile(std::filesystem::absolute(slideShowFile).string());
                return true;
            }, 1);
        } else if (fromOnline) {
            auto* source = dynamic_cast<CYouTubeSrcDev*>(doc->FindDeviceByGuid(DEVICEID_ONLINE_SOURCE));
            VideoResultList results; // outlive the tasks' creation
            result = runFrom(source, [&] { return SetUpOnlineSource(*source, online, results); },
                             int(online.results.size()));
        } else if (!doc->SendTo(target, files)) {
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
