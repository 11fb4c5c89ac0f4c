// disc-burn: drives the disc engines headless. One job per run (list the burners, ask whether the
// disc is empty, erase, burn an ISO image, a DVD-Video folder or WAV tracks), polled every 100 ms
// (and its end noticed within 2 ms) with "progress TOTAL CURRENT STATUS" lines and a closing
// "result: ..." line. Exits 0 on success, 1 on failure, 3 when cancelled (--cancel-after, SIGINT
// or SIGTERM), 2 on bad usage.
// The DVD and Blu-ray engines also author titles (--title ... --folder ... --image | --drive; a
// Blu-ray title is an .mpv with its .wav beside it) or write the menu's preview (--preview OUT.png).
// "--engine dvd --copy-from SOURCE --drive ID" runs the disc copy: SOURCE (a DVD folder, image or
// device) is copied into the staging folder of the video DVD target's burn folder (or of
// --folder), then burnt without authoring; the copy is the first half of the progress.
#include "DiscCopyRun.h"
#include "DiscEngineClasses.h"
#include "DriveCatalog.h"
#include "EngineText.h"
#include "EngineClient.h"
#include "IDiscEngines.h"
#include "MenuTemplateFile.h"

#include "com/Com.h"
#include "core/Automation.h"
#include "core/Stream.h"

#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr,
                 "usage: disc-burn --engine dvd|bd|cd [--drive ID [--capacity BYTES]] [--cancel-after SECONDS]\n"
                 "                 --list-burners | --is-empty | --erase | --burn-image ISO | --burn-folder DIR |\n"
                 "                 --track WAV [--track WAV...]\n"
                 "       disc-burn --engine dvd|bd --title FILE [--title FILE...] [--volume NAME]\n"
                 "                 [--video-system pal|ntsc] [--menu FILE.menu]\n"
                 "                 (--folder DIR (--image OUT.iso | --drive ID [--capacity BYTES]) | --preview OUT.png)\n"
                 "       disc-burn --engine dvd --copy-from SOURCE --drive ID [--capacity BYTES] [--folder DIR]\n"
                 "  ID: a device path (/dev/sr0), stdio:FILE or cue:FILE.cue\n");
    return 2;
}

// Sleeps until the next 100 ms poll is due, asking every 2 ms whether the job is done so that
// its end is not waited for; false when the engine stopped answering.
bool WaitForNextPoll(const discengines::EngineJobSlots& job) {
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        float total = 0, current = 0;
        BSTR status = nullptr;
        VARIANT_BOOL done = VARIANT_FALSE;
        const HRESULT hr = job.getProgress(&total, &current, &status, &done);
        SysFreeString(status);
        if (FAILED(hr))
            return false;
        if (done)
            return true;
    }
    return true;
}

int Follow(const discengines::EngineJobSlots& job, double cancelAfter) {
    const auto start = std::chrono::steady_clock::now();
    bool cancelled = false;
    std::string last;
    for (;;) {
        float total = 0, current = 0;
        BSTR status = nullptr;
        VARIANT_BOOL done = VARIANT_FALSE;
        if (FAILED(job.getProgress(&total, &current, &status, &done))) {
            std::printf("result: failed: el grabador no responde\n");
            return 1;
        }
        const std::string text = core::BstrToUtf8(status);
        SysFreeString(status);
        char line[64];
        std::snprintf(line, sizeof line, "progress %.3f %.3f ", double(total), double(current));
        if (line + text != last) {
            last = line + text;
            std::printf("%s\n", last.c_str());
            std::fflush(stdout);
        }
        if (done)
            break;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!cancelled && (g_stop || (cancelAfter >= 0 && elapsed >= cancelAfter))) {
            cancelled = true;
            job.cancel();
        }
        if (!WaitForNextPoll(job)) {
            std::printf("result: failed: el grabador no responde\n");
            return 1;
        }
    }
    VARIANT_BOOL failed = VARIANT_TRUE;
    BSTR message = nullptr;
    job.getResult(&failed, &message);
    const std::string text = core::BstrToUtf8(message);
    SysFreeString(message);
    if (cancelled && failed) {
        std::printf("result: cancelled\n");
        return 3;
    }
    if (failed) {
        std::printf("result: failed: %s\n", text.c_str());
        return 1;
    }
    std::printf("result: ok\n");
    return 0;
}

template <typename I> int ListBurners(I* engine) {
    for (const discengines::BurnerItem& item : discengines::ReadBurnerItems(engine))
        std::printf("%s\t%s\n", item.id.c_str(), item.name.c_str());
    return 0;
}

// The index of a drive in the engine's list, or -1.
int IndexOf(IAudioCdBurner* engine, const std::string& drive) {
    const auto items = discengines::ReadBurnerItems(engine);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == drive)
            return int(i);
    return -1;
}

std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

std::string AbsoluteDrive(const std::string& id) {
    for (const char* prefix : {"stdio:", "cue:"})
        if (id.rfind(prefix, 0) == 0 && id.size() > std::strlen(prefix) && id[std::strlen(prefix)] != '/')
            return prefix + Absolute(id.substr(std::strlen(prefix)));
    return id;
}

// Hands the menu design to the engine: the .menu file, or factory preset 0.
bool ApplyMenu(IDiscAuthor* engine, const std::string& menuFile) {
    ComPtr<IDiscMenu> menu;
    if (FAILED(engine->QueryInterface(IID_IDiscMenu, menu.GetVoidAddress())))
        return false;
    menu::MenuTemplate design{};
    if (menuFile.empty())
        menu::LoadFactoryPreset(design, 0);
    else if (std::string reason; !menu::ReadMenuTemplate(menuFile, design, reason)) {
        std::printf("result: failed: %s\n", reason.c_str());
        return false;
    }
    return SUCCEEDED(menu::ApplyMenuTemplate(menu.Get(), design));
}

// Writes the engine's preview picture to `path` (under a temporary name, renamed when complete).
int WritePreview(IDiscAuthor* engine, const std::string& path) {
    ComPtr<IDiscMenu> menu;
    ComPtr<IStream> stream;
    if (FAILED(engine->QueryInterface(IID_IDiscMenu, menu.GetVoidAddress())) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf())) || FAILED(menu->RenderPreview(stream.Get()))) {
        std::printf("result: failed: el motor no dibuja el menú\n");
        return 1;
    }
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<unsigned char> bytes(std::size_t(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), ULONG(bytes.size()), &read);
    const std::string partial = path + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, read, out) == read;
    if (out && std::fclose(out) != 0)
        out = nullptr;
    if (!out || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::printf("result: failed: no se puede escribir %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(partial.c_str());
        return 1;
    }
    std::printf("result: ok\n");
    return 0;
}

// The disc copy, stepped every 100 ms like the copy dialog.
int CopyDisc(IDiscAuthor* engine, const std::string& source, const std::string& folder, const std::string& drive,
             double cancelAfter) {
    const std::string burnFolder = folder.empty() ? disccopy::VideoDvdBurnFolder() : folder;
    if (burnFolder.empty()) {
        std::printf("result: failed: no se puede crear la carpeta de grabación\n");
        return 1;
    }
    std::string error;
    disccopy::CDiscCopyRun::Hooks hooks;
    hooks.showError = [&](const std::string& text) { error = text; };
    hooks.askBlankDisc = [](const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        int c = 0;
        while ((c = std::getchar()) != EOF && c != '\n') {
        }
        return c != EOF && !g_stop;
    };
    auto drives = disccopy::CreateSystemDriveControl();
    disccopy::CDiscCopyRun run(engine, *drives, hooks);
    auto failed = [&] {
        for (char& c : error)
            if (c == '\n')
                c = ' ';
        std::printf("result: failed: %s\n", error.c_str());
        return 1;
    };
    if (!run.Start(source, burnFolder, drive))
        return failed();
    const auto start = std::chrono::steady_clock::now();
    std::string last;
    for (;;) {
        const auto state = run.Step();
        const float copied = run.Job().Total() ? float(double(run.Job().Copied()) / double(run.Job().Total())) : 0.0f;
        char line[64];
        std::snprintf(line, sizeof line, "progress %.3f %.3f ", double(run.Bar()) / 100.0,
                      state == disccopy::CDiscCopyRun::State::Burning ? double(run.Bar() - 50) / 50.0 : double(copied));
        const std::string status = run.Cancelling()                   ? discengines::text::Cancelling()
                                   : state == disccopy::CDiscCopyRun::State::Copying ? std::string("Copiando el disco...")
                                                                                     : run.Status();
        if (line + status != last) {
            last = line + status;
            std::printf("%s\n", last.c_str());
            std::fflush(stdout);
        }
        if (state == disccopy::CDiscCopyRun::State::Ended)
            break;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!run.Cancelling() && (g_stop || (cancelAfter >= 0 && elapsed >= cancelAfter)))
            run.Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (run.Succeeded()) {
        std::printf("result: ok\n");
        return 0;
    }
    if (!error.empty())
        return failed();
    std::printf("result: cancelled\n");
    return 3;
}

} // namespace

static int RunDiscBurn(int argc, char** argv) {
    std::string engineName, drive, action, operand;
    std::vector<std::string> tracks, titles;
    std::string volume, videoSystem = "pal", menuFile, folder, image, preview, copyFrom;
    std::optional<std::uint64_t> capacity;
    double cancelAfter = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--engine" && (v = value()))
            engineName = v;
        else if (arg == "--drive" && (v = value()))
            drive = AbsoluteDrive(v);
        else if (arg == "--capacity" && (v = value())) {
            char* end = nullptr;
            capacity = std::strtoull(v, &end, 10);
            if (!end || *end)
                return Usage();
        } else if (arg == "--cancel-after" && (v = value()))
            cancelAfter = std::atof(v);
        else if (arg == "--title" && (v = value()))
            titles.push_back(Absolute(v));
        else if (arg == "--volume" && (v = value()))
            volume = v;
        else if (arg == "--video-system" && (v = value()))
            videoSystem = v;
        else if (arg == "--menu" && (v = value()))
            menuFile = v;
        else if (arg == "--folder" && (v = value()))
            folder = Absolute(v);
        else if (arg == "--image" && (v = value()))
            image = Absolute(v);
        else if (arg == "--preview" && (v = value()))
            preview = Absolute(v);
        else if (arg == "--copy-from" && (v = value()))
            copyFrom = std::string(v).rfind("/dev/", 0) == 0 ? std::string(v) : Absolute(v), action = "copy";
        else if (arg == "--track" && (v = value()))
            tracks.push_back(Absolute(v)), action = "track";
        else if ((arg == "--burn-image" || arg == "--burn-folder") && (v = value()))
            action = arg, operand = Absolute(v);
        else if (arg == "--list-burners" || arg == "--is-empty" || arg == "--erase")
            action = arg;
        else
            return Usage();
    }
    const bool authoring =
        action != "copy" && (!titles.empty() || !folder.empty() || !image.empty() || !preview.empty());
    if (authoring) {
        if ((engineName != "dvd" && engineName != "bd") || !action.empty() || titles.empty() ||
            (videoSystem != "pal" && videoSystem != "ntsc"))
            return Usage();
        if (preview.empty() && (folder.empty() || image.empty() == drive.empty()))
            return Usage();
        action = preview.empty() ? "author" : "preview";
    }
    if (action.empty() && engineName == "cd")
        action = "track"; // an audio burn with no tracks: the engine answers with its failure
    if (action.empty() || (engineName != "dvd" && engineName != "bd" && engineName != "cd"))
        return Usage();
    if (action != "--list-burners" && action != "author" && action != "preview" && drive.empty())
        return Usage();
    if ((action == "track" && engineName != "cd") || (action == "copy" && engineName != "dvd"))
        return Usage();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The menu's texts are drawn with Qt's font database, which needs an application object;
    // no display is used.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    std::optional<QGuiApplication> gui;
    if (action == "author" || action == "preview") {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        gui.emplace(qtArgc, qtArgv);
    }
    CoInitialize(nullptr);
    discengines::RegisterDiscEngineClasses();
    if (!drive.empty() && discengines::KindOfDrive(drive) != discengines::DriveKind::Real)
        discengines::AddEmulatedDrive(drive, capacity);

    if (engineName == "cd") {
        ComPtr<IAudioCdBurner> engine;
        if (FAILED(CoCreateInstance(CLSID_CdBurnerEngine, nullptr, CLSCTX_ALL, IID_IAudioCdBurner,
                                    engine.GetVoidAddress()))) {
            std::printf("result: failed: no se puede crear el motor de CD de audio\n");
            return 1;
        }
        if (action == "--list-burners")
            return ListBurners(engine.Get());
        if (action != "track")
            return Usage();
        for (const std::string& t : tracks)
            if (FAILED(engine->AddTrack(core::Bstr::FromUtf8(t).Get())))
                std::fprintf(stderr, "disc-burn: %s no es audio de CD; el motor lo rechazará\n", t.c_str());
        const int index = IndexOf(engine.Get(), drive);
        if (index < 0) {
            std::printf("result: failed: %s no es un dispositivo grabador de este ordenador\n", drive.c_str());
            return 1;
        }
        if (FAILED(engine->Start(index))) {
            std::printf("result: failed: el grabador está ocupado\n");
            return 1;
        }
        return Follow(discengines::JobSlotsOf(engine.Get()), cancelAfter);
    }

    const bool dvd = engineName == "dvd";
    ComPtr<IDiscAuthor> engine;
    if (FAILED(CoCreateInstance(dvd ? CLSID_DvdDiscEngine : CLSID_BluRayDiscEngine, nullptr, CLSCTX_ALL,
                                dvd ? IID_IDiscAuthorDvd : IID_IDiscAuthorBluRay, engine.GetVoidAddress()))) {
        std::printf("result: failed: no se puede crear el motor de disco\n");
        return 1;
    }
    if (action == "--list-burners")
        return ListBurners(engine.Get());
    if (action == "copy")
        return CopyDisc(engine.Get(), copyFrom, folder, drive, cancelAfter);
    if (action == "author" || action == "preview") {
        if (!ApplyMenu(engine.Get(), menuFile))
            return 1;
        engine->ClearTitles();
        engine->SetVolumeName(core::Bstr::FromUtf8(volume).Get());
        engine->SetVideoSystem(videoSystem == "ntsc" ? 1 : 0);
        for (const std::string& t : titles)
            engine->AddTitle(core::Bstr::FromUtf8(t).Get());
        if (action == "preview")
            return WritePreview(engine.Get(), preview);
        const bool toImage = !image.empty();
        if (FAILED(engine->Start(core::Bstr::FromUtf8(folder).Get(), core::Bstr::FromUtf8(toImage ? image : drive).Get(),
                                 toImage ? VARIANT_TRUE : VARIANT_FALSE))) {
            std::printf("result: failed: el grabador no acepta el trabajo\n");
            return 1;
        }
        return Follow(discengines::JobSlotsOf(engine.Get()), cancelAfter);
    }
    const core::Bstr id = core::Bstr::FromUtf8(drive);
    if (action == "--is-empty") {
        VARIANT_BOOL notEmpty = VARIANT_FALSE;
        if (FAILED(engine->IsDiscNotEmpty(id.Get(), &notEmpty))) {
            std::printf("result: failed: no se puede consultar el disco\n");
            return 1;
        }
        std::printf("%s\n", notEmpty ? "not empty" : "empty");
        return 0;
    }
    HRESULT hr = E_INVALIDARG;
    if (action == "--erase")
        hr = engine->EraseDisc(id.Get());
    else if (action == "--burn-image")
        hr = engine->BurnImage(core::Bstr::FromUtf8(operand).Get(), id.Get());
    else if (action == "--burn-folder")
        hr = engine->BurnFolder(core::Bstr::FromUtf8(operand).Get(), id.Get());
    else
        return Usage();
    if (FAILED(hr)) {
        std::printf("result: failed: el grabador no acepta el trabajo\n");
        return 1;
    }
    return Follow(discengines::JobSlotsOf(engine.Get()), cancelAfter);
}

int main(int argc, char** argv) {
    const int code = RunDiscBurn(argc, argv);
    // The job and the engine are gone by now and every file is closed: the process ends without
    // running the loaded libraries' exit handlers, which only free memory and take longer than
    // the rest of a short job's tail.
    std::fflush(nullptr);
    std::_Exit(code);
}
