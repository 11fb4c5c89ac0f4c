// Authoring DVD-Video discs and images.
#include "DvdAuthoring.h"

#include "DiscMedia.h"
#include "DriveCatalog.h"
#include "EngineText.h"
#include "MediaLibrary.h"
#include "MenuRenderer.h"
#include "ToolProcess.h"
#include "VideoImage.h"

#include "system/KnownFolders.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <tinyxml.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

namespace discengines {
namespace fs = std::filesystem;
namespace {

// Room the menu and the file system structures take beside the titles.
constexpr std::uint64_t kMenuAllowance = 16ull * 1024 * 1024;

struct FreeSpace {
    std::uint64_t bytes = 0;
    dev_t device = 0;
    bool known = false;
};

FreeSpace FreeSpaceOf(const std::string& folder) {
    FreeSpace space;
    struct statvfs vfs {};
    struct stat st {};
    if (::statvfs(folder.c_str(), &vfs) == 0 && ::stat(folder.c_str(), &st) == 0) {
        space.bytes = std::uint64_t(vfs.f_bavail) * vfs.f_frsize;
        space.device = st.st_dev;
        space.known = true;
    }
    return space;
}

// Removes the plain files of a folder (sub-folders stay).
void ClearFiles(const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (!entry.is_directory(ec))
            fs::remove(entry.path(), ec);
}

// A scratch folder removed with everything in it when the job ends (or before, by Remove).
struct ScratchFolder {
    std::string path;
    void Remove() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
        path.clear();
    }
    ~ScratchFolder() { Remove(); }
};

std::string Rect(int v) { return std::to_string(v); }

bool SaveXml(TiXmlDocument& doc, const std::string& path) {
    doc.InsertBeforeChild(doc.FirstChild(), TiXmlDeclaration("1.0", "UTF-8", ""));
    return doc.SaveFile(path.c_str());
}

// spumux's description of the menu's buttons.
bool WriteSpumuxXml(const std::string& path, const RenderedMenu& menu, const std::string& highlight,
                    const std::string& select, bool ntsc) {
    TiXmlDocument doc;
    TiXmlElement root("subpictures");
    root.SetAttribute("format", ntsc ? "NTSC" : "PAL");
    TiXmlElement stream("stream");
    TiXmlElement spu("spu");
    spu.SetAttribute("start", "00:00:00.00");
    spu.SetAttribute("force", "yes");
    spu.SetAttribute("highlight", highlight);
    spu.SetAttribute("select", select);
    const std::size_t count = menu.buttons.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& r = menu.buttons[i];
        TiXmlElement button("button");
        button.SetAttribute("name", "b" + std::to_string(i + 1));
        button.SetAttribute("x0", Rect(r.left()));
        button.SetAttribute("y0", Rect(r.top()));
        button.SetAttribute("x1", Rect(r.right()));
        button.SetAttribute("y1", Rect(r.bottom()));
        button.SetAttribute("up", "b" + std::to_string(i == 0 ? count : i));
        button.SetAttribute("down", "b" + std::to_string(i + 1 == count ? 1 : i + 2));
        button.SetAttribute("left", "b" + std::to_string(i + 1));
        button.SetAttribute("right", "b" + std::to_string(i + 1));
        spu.InsertEndChild(button);
    }
    stream.InsertEndChild(spu);
    root.InsertEndChild(stream);
    doc.InsertEndChild(root);
    return SaveXml(doc, path);
}

TiXmlElement DvdauthorRoot(const std::string& dest) {
    TiXmlElement root("dvdauthor");
    root.SetAttribute("dest", dest);
    return root;
}

// dvdauthor's first job: one title set whose titles return to the disc menu when they end.
bool WriteTitlesetXml(const std::string& path, const std::string& dest, const std::vector<std::string>& titles,
                      bool ntsc) {
    TiXmlDocument doc;
    TiXmlElement root = DvdauthorRoot(dest);
    TiXmlElement titleset("titleset");
    TiXmlElement titlesElement("titles");
    TiXmlElement video("video");
    video.SetAttribute("format", ntsc ? "ntsc" : "pal");
    titlesElement.InsertEndChild(video);
    for (const std::string& title : titles) {
        TiXmlElement titlePgc("pgc");
        TiXmlElement titleVob("vob");
        titleVob.SetAttribute("file", title);
        titlePgc.InsertEndChild(titleVob);
        TiXmlElement post("post");
        post.InsertEndChild(TiXmlText("call vmgm menu 1;"));
        titlePgc.InsertEndChild(post);
        titlesElement.InsertEndChild(titlePgc);
    }
    titleset.InsertEndChild(titlesElement);
    root.InsertEndChild(titleset);
    doc.InsertEndChild(root);
    return SaveXml(doc, path);
}

// dvdauthor's second job, over the title set already written: the VMGM menu with one button per
// title, shown first.
bool WriteMenuXml(const std::string& path, const std::string& dest, const std::string& menuVob, std::size_t titles,
                  bool ntsc) {
    TiXmlDocument doc;
    TiXmlElement root = DvdauthorRoot(dest);
    TiXmlElement vmgm("vmgm");
    TiXmlElement fpc("fpc");
    fpc.InsertEndChild(TiXmlText("jump menu 1;"));
    vmgm.InsertEndChild(fpc);
    TiXmlElement menus("menus");
    TiXmlElement menuVideo("video");
    menuVideo.SetAttribute("format", ntsc ? "ntsc" : "pal");
    menuVideo.SetAttribute("aspect", "4:3");
    menus.InsertEndChild(menuVideo);
    TiXmlElement pgc("pgc");
    pgc.SetAttribute("entry", "title");
    TiXmlElement vob("vob");
    vob.SetAttribute("file", menuVob);
    vob.SetAttribute("pause", "inf");
    pgc.InsertEndChild(vob);
    for (std::size_t i = 0; i < titles; ++i) {
        TiXmlElement button("button");
        button.SetAttribute("name", "b" + std::to_string(i + 1));
        button.InsertEndChild(TiXmlText("jump title " + std::to_string(i + 1) + ";"));
        pgc.InsertEndChild(button);
    }
    menus.InsertEndChild(pgc);
    vmgm.InsertEndChild(menus);
    root.InsertEndChild(vmgm);
    doc.InsertEndChild(root);
    return SaveXml(doc, path);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

// "STAT: VOBU 123 at 45MB, ..." lines of dvdauthor, as a fraction of the titles' megabytes.
LogProgress DvdauthorProgress(std::uint64_t totalBytes) {
    const double totalMb = std::max(1.0, double(totalBytes) / (1024.0 * 1024.0));
    return [totalMb](const std::string& log) -> float {
        const std::size_t mb = log.rfind("MB");
        if (mb == std::string::npos)
            return -1;
        std::size_t begin = mb;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(log[begin - 1])))
            --begin;
        if (begin == mb)
            return -1;
        const double done = std::strtod(log.substr(begin, mb - begin).c_str(), nullptr) / totalMb;
        return float(std::clamp(done, 0.0, 1.0));
    };
}

JobOutcome CheckRoom(const DvdJob& request, std::uint64_t titlesBytes) {
    const std::uint64_t authored = titlesBytes + kMenuAllowance;
    const FreeSpace work = FreeSpaceOf(request.burnFolder);
    if (request.image) {
        const std::string imageFolder = fs::path(request.target).parent_path().string();
        const FreeSpace imageSpace = FreeSpaceOf(imageFolder.empty() ? "." : imageFolder);
        if (imageSpace.known && work.known && imageSpace.device == work.device) {
            if (2 * authored > work.bytes)
                return JobOutcome::Fail(text::NoRoom(request.burnFolder, 2 * authored, work.bytes));
        } else {
            if (work.known && authored > work.bytes)
                return JobOutcome::Fail(text::NoRoom(request.burnFolder, authored, work.bytes));
            if (imageSpace.known && authored > imageSpace.bytes)
                return JobOutcome::Fail(text::NoRoom(imageFolder, authored, imageSpace.bytes));
        }
        return JobOutcome::Ok();
    }
    // Burning: VIDEO_TS in the burn folder, the image in the temporary folder.
    const std::string temp = sys::TempFolder();
    const FreeSpace tempSpace = FreeSpaceOf(temp);
    const bool shared = tempSpace.known && work.known && tempSpace.device == work.device;
    if (work.known && (shared ? 2 : 1) * authored > work.bytes)
        return JobOutcome::Fail(text::NoRoom(request.burnFolder, (shared ? 2 : 1) * authored, work.bytes));
    if (!shared && tempSpace.known && authored > tempSpace.bytes)
        return JobOutcome::Fail(text::NoRoom(temp, authored, tempSpace.bytes));
    const Burner drive = DescribeDrive(request.target);
    if (drive.capacity && authored > *drive.capacity)
        return JobOutcome::Fail(text::TooLarge(drive.id, authored, *drive.capacity));
    return JobOutcome::Ok();
}

// Sets a promise once, when asked or at the latest when it goes out of scope.
class Signal {
public:
    explicit Signal(std::promise<void>& promise) : promise_(promise) {}
    void Set() {
        if (!set_)
            promise_.set_value();
        set_ = true;
    }
    ~Signal() { Set(); }

private:
    std::promise<void>& promise_;
    bool set_ = false;
};

// Draws the menu, encodes it and adds its buttons: `menuVob` is the result. `pictureRead` is set
// once the background picture has been read (or the menu has stopped before).
JobOutcome MakeMenu(const DvdJob& request, const std::string& work, const std::string& menuVob, JobControl& job,
                    std::promise<void>& pictureRead) {
    Signal read(pictureRead);
    if (!CanDrawText())
        return JobOutcome::Fail(text::MenuFailed("este proceso no puede dibujar textos"));
    std::vector<std::string> entries;
    for (const std::string& title : request.titles)
        entries.push_back(TitleEntryName(title));
    const QImage background = LoadMenuBackground(request.menu);
    // Qt loads its image plugins when it first writes a picture: they are loaded now, so that the
    // button pictures need not wait for the media library to load.
    LoadPictureWriters();
    read.Set();
    const RenderedMenu menu =
        RenderMenu(request.menu, background, request.volume, entries, DvdFrameSize(request.ntsc));
    // The buttons' pictures are written while the media library may still be loading.
    const std::string highlight = work + "/highlight.png";
    const std::string select = work + "/select.png";
    if (!WriteBytes(highlight, EncodePng(ButtonPicture(menu, qRgb(255, 255, 0)), true)) ||
        !WriteBytes(select, EncodePng(ButtonPicture(menu, qRgb(255, 96, 0)), true)))
        return JobOutcome::Fail(text::CannotWrite(work, text::SystemReason(errno)));
    const std::string still = work + "/menu-still.mpg";
    std::string missing;
    const MediaFunctions* media = MediaLibrary(&missing);
    if (!media)
        return JobOutcome::Fail(text::MissingPart(missing));
    if (std::string reason = media->writeMenuStill(menu.picture, request.ntsc, still); !reason.empty())
        return JobOutcome::Fail(text::MenuFailed(reason));
    const std::string xml = work + "/spumux.xml";
    if (!WriteSpumuxXml(xml, menu, highlight, select, request.ntsc))
        return JobOutcome::Fail(text::CannotWrite(xml, text::SystemReason(errno)));
    const std::string tool = FindProgram("spumux");
    if (tool.empty())
        return JobOutcome::Fail(text::ToolFailed("spumux", "no está instalado"));
    const std::string log = work + "/spumux.log";
    return RunTool(tool, {"-m", "dvd", xml}, log, job, [](float) {}, sys::StdioFiles{still, menuVob, log},
                   [](const std::string&) { return -1.0f; });
}

// A job's part that reports nothing and only asks whether the whole is cancelled.
class QuietPart : public JobControl {
public:
    explicit QuietPart(JobControl& whole) : whole_(whole) {}
    void SetProgress(float, float) override {}
    void SetStatus(std::string) override {}
    bool Cancelled() const override { return whole_.Cancelled(); }

private:
    JobControl& whole_;
};

JobOutcome RunDvdauthor(const std::string& xml, const std::string& log, JobControl& part, const LogProgress& parse) {
    const std::string tool = FindProgram("dvdauthor");
    if (tool.empty())
        return JobOutcome::Fail(text::ToolFailed("dvdauthor", "no está instalado"));
    return RunTool(
        tool, {"-x", xml}, log, part, [&](float done) { part.SetProgress(done, done); },
        sys::StdioFiles{"/dev/null", "/dev/null", log}, parse);
}

// The menu's scratch folder in the burn folder and the menu made there beside the other work.
struct MenuWork {
    ScratchFolder scratch;
    std::string menuVob;
    std::promise<void> pictureRead;
    std::future<JobOutcome> made;
    // Waits for the menu (which writes into the scratch folder), then removes the folder.
    void Finish() {
        if (made.valid())
            made.wait();
        scratch.Remove();
    }
    // A job that ends early still waits for the menu.
    ~MenuWork() { Finish(); }
};

// Creates the scratch folder (the job's files and the menu's).
JobOutcome MakeScratch(const DvdJob& request, MenuWork& work) {
    work.scratch.path = (fs::path(request.burnFolder) / ".dvd-menu-XXXXXX").string();
    if (!::mkdtemp(work.scratch.path.data())) {
        work.scratch.path.clear();
        return JobOutcome::Fail(text::CannotWrite(request.burnFolder, text::SystemReason(errno)));
    }
    work.menuVob = work.scratch.path + "/menu.mpg";
    return JobOutcome::Ok();
}

// Starts drawing and encoding the menu; it needs only the request.
void StartMenu(const DvdJob& request, JobControl& quiet, MenuWork& work) {
    work.made = std::async(std::launch::async, [&request, &quiet, &work] {
        return MakeMenu(request, work.scratch.path, work.menuVob, quiet, work.pictureRead);
    });
}

// The title checks running beside the title set's authoring, in title order: `refused` turns
// true at the first refusal (the authoring is then stopped), which is the result of Await.
// They load the media library once the menu's picture has been read: the loader lets no other
// library load and no thread start until it is done, so the menu's picture reader and every
// thread of the job are there before it begins.
struct TitleChecks {
    std::atomic<bool> refused{false};
    std::future<JobOutcome> outcome;

    void Start(const DvdJob& request, std::future<void> pictureRead) {
        outcome = std::async(std::launch::async, [this, &request, read = std::move(pictureRead)] {
            read.wait();
            std::string missing;
            const MediaFunctions* media = MediaLibrary(&missing);
            if (!media) {
                refused = true;
                return JobOutcome::Fail(text::MissingPart(missing));
            }
            for (const std::string& title : request.titles)
                if (std::string reason = media->checkDvdTitle(title, request.ntsc); !reason.empty()) {
                    refused = true;
                    return JobOutcome::Fail(text::BadTitle(title, reason));
                }
            return JobOutcome::Ok();
        });
    }
    JobOutcome Await() { return outcome.valid() ? outcome.get() : JobOutcome::Ok(); }
    ~TitleChecks() {
        if (outcome.valid())
            outcome.wait();
    }
};

// The title set's part of the job, stopped as a cancel is when a title check refuses.
class AuthoringPart : public JobPart {
public:
    AuthoringPart(JobControl& whole, float from, float to, const std::atomic<bool>& refused)
        : JobPart(whole, from, to), refused_(refused) {}
    bool Cancelled() const override { return refused_ || JobPart::Cancelled(); }

private:
    const std::atomic<bool>& refused_;
};

// Authors the title set while the menu is made and the titles are checked, then the menu.
JobOutcome Author(const DvdJob& request, std::uint64_t titlesBytes, JobControl& job, JobControl& quiet, MenuWork& menu,
                  TitleChecks& checks) {
    const fs::path burn(request.burnFolder);
    std::error_code ec;
    const fs::path videoTs = burn / "VIDEO_TS";
    const fs::path audioTs = burn / "AUDIO_TS";
    ClearFiles(videoTs);
    ClearFiles(audioTs);
    fs::create_directories(audioTs, ec);
    if (ec)
        return JobOutcome::Fail(text::CannotWrite(audioTs.string(), text::SystemReason(ec.value())));
    const std::string titlesetXml = menu.scratch.path + "/titleset.xml";
    const std::string menuXml = menu.scratch.path + "/menu.xml";
    if (!WriteTitlesetXml(titlesetXml, request.burnFolder, request.titles, request.ntsc) ||
        !WriteMenuXml(menuXml, request.burnFolder, menu.menuVob, request.titles.size(), request.ntsc))
        return JobOutcome::Fail(text::CannotWrite(menu.scratch.path, text::SystemReason(errno)));

    StartMenu(request, quiet, menu);
    checks.Start(request, menu.pictureRead.get_future());
    job.SetStatus(text::Authoring());
    AuthoringPart authoring(job, 0, request.image ? 0.6f : 0.5f, checks.refused);
    JobOutcome authored = RunDvdauthor(titlesetXml, menu.scratch.path + "/titleset.log", authoring,
                                       DvdauthorProgress(titlesBytes));
    // A refused title explains a stopped or failed dvdauthor best.
    if (JobOutcome checked = checks.Await(); checked.failed)
        authored = checked;
    const JobOutcome made = menu.made.get();
    if (!authored.failed && made.failed)
        authored = made;
    if (!authored.failed && job.Cancelled())
        authored = JobOutcome::Fail(text::Cancelled());
    if (!authored.failed)
        authored = RunDvdauthor(menuXml, menu.scratch.path + "/menu.log", quiet, [](const std::string&) { return -1.0f; });
    if (authored.failed)
        ClearFiles(videoTs);
    return authored;
}

} // namespace

std::string TitleEntryName(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

JobOutcome AuthorDvd(const DvdJob& request, JobControl& job) {
    job.SetStatus(text::Checking());
    if (request.titles.empty())
        return JobOutcome::Fail(text::NoTitles());
    if (request.titles.size() > kMaxMenuEntries)
        return JobOutcome::Fail(text::TooManyTitles(request.titles.size(), kMaxMenuEntries));
    std::error_code ec;
    if (!fs::is_directory(request.burnFolder, ec))
        return JobOutcome::Fail(text::CannotWrite(request.burnFolder, text::SystemReason(ENOENT)));
    if (!request.image && !IsDriveIdentifier(request.target))
        return JobOutcome::Fail(text::CannotOpenDrive(request.target, "no es una unidad"));
    std::uint64_t titlesBytes = 0;
    for (const std::string& title : request.titles) {
        struct stat st {};
        if (::stat(title.c_str(), &st) != 0)
            return JobOutcome::Fail(text::CannotRead(title, text::SystemReason(errno)));
        titlesBytes += std::uint64_t(st.st_size);
    }
    if (JobOutcome room = CheckRoom(request, titlesBytes); room.failed)
        return room;
    // The menu is drawn and encoded while dvdauthor authors the title set, and the titles are
    // read side by side with it: the first refusal stops it and is the job's result, in title
    // order, with nothing authored left. A failure waits for the menu and removes its folder.
    QuietPart quiet(job);
    MenuWork menu;
    if (JobOutcome made = MakeScratch(request, menu); made.failed)
        return made;
    TitleChecks checks;
    if (JobOutcome authored = Author(request, titlesBytes, job, quiet, menu, checks); authored.failed)
        return authored;
    menu.Finish(); // the burn folder keeps only what goes on the disc
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());

    if (!request.image) {
        JobPart burning(job, 0.5f, 1);
        return BurnVideoFolder(request.burnFolder, request.volume, DescribeDrive(request.target), burning);
    }
    // The image grows in a hidden folder of its own beside its target, as a new file: a file
    // made beforehand and truncated by genisoimage would have all its blocks allocated and
    // flushed when genisoimage closes it, which holds up the end of the job.
    const fs::path target(request.target);
    std::string aside = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (::mkdtemp(aside.data()) == nullptr)
        return JobOutcome::Fail(text::CannotWrite(request.target, text::SystemReason(errno)));
    ScratchFolder leftover{aside};
    const std::string partial = (fs::path(aside) / target.filename()).string();
    job.SetStatus(text::Imaging());
    JobPart imaging(job, 0.6f, 1);
    JobOutcome made =
        MakeVideoImage(request.burnFolder, request.volume, partial, imaging, [&](float done) { imaging.SetProgress(done, done); });
    if (made.failed)
        return made;
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());
    ::chmod(partial.c_str(), 0644);
    if (::rename(partial.c_str(), request.target.c_str()) != 0)
        return JobOutcome::Fail(text::CannotWrite(request.target, text::SystemReason(errno)));
    ::rmdir(aside.c_str());
    leftover.path.clear();
    job.SetProgress(1, 1);
    return JobOutcome::Ok();
}

} // namespace discengines
