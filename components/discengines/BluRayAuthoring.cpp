// Authoring Blu-ray discs and images through the authoring library's exported functions.
#include "BluRayAuthoring.h"

#include "BluRayMenu.h"

#include "DiscMedia.h"
#include "DriveCatalog.h"
#include "DvdAuthoring.h"
#include "EngineText.h"
#include "MediaLibrary.h"
#include "MenuRenderer.h"

#include "AuthoringJob.h"
#include "CommandAssembler.h"
#include "DiscAuthor.h"
#include "StatusCodes.h"
#include "UdfImage.h"
#include "ImageStatus.h"
#include "messages/Messages.h"
#include "system/KnownFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace discengines {
namespace fs = std::filesystem;
namespace {

// One movie object per title plus the first-play object share the record's 100.
constexpr std::size_t kMaxBluRayTitles = oltaric::kMaxMovieObjects - 1;

std::string NoMenuStatus() { return "Creando el disco Blu-ray (sin menú principal: los títulos se reproducen en orden)..."; }
std::string MenuStatus() { return "Creando el disco Blu-ray con su menú..."; }
std::string ImagingStatus() { return "Creando la imagen UDF del disco Blu-ray..."; }
std::string PathTooLong(const std::string& path) {
    return "La ruta " + path + " es demasiado larga para el creador de discos Blu-ray (máximo " +
           std::to_string(oltaric::kPathSize - 1) + " bytes).";
}
std::string LibraryFailed(std::int32_t code, const std::string& detail, const std::string& reason) {
    // The library's texts without their "[ERR] " mark and trailing spaces or dots.
    auto trim = [](std::string s) {
        if (s.rfind("[ERR] ", 0) == 0)
            s.erase(0, 6);
        while (!s.empty() && (s.back() == ' ' || s.back() == '.'))
            s.pop_back();
        return s;
    };
    const char* text = oltaric::StatusText(code);
    std::string message = "La creación del disco Blu-ray ha fallado";
    if (code == oltaric::kJobAlreadyRunning)
        message += ": el creador de discos Blu-ray está ocupado con otro trabajo";
    else
        message += ": " + trim(text ? text : "error") + " (código " + std::to_string(code) + ")";
    if (!detail.empty())
        message += "; " + trim(detail);
    if (!reason.empty())
        message += "; " + trim(reason);
    return message + ".";
}

bool SetField(char (&field)[oltaric::kPathSize], const std::string& value) {
    if (value.size() >= oltaric::kPathSize)
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}

bool IsFinalStatus(std::int32_t code) {
    switch (code) {
    case oltaric::kCannotLoadClassObject:
    case oltaric::kJobAlreadyRunning:
    case oltaric::kSourceVerificationFails:
    case oltaric::kProcessFails:
    case oltaric::kTerminatedByUser:
        return true;
    default:
        return false;
    }
}

// An authoring job of the library followed through its messages to its end. The progress of the
// titles goes to `part`; `titles` is the number of 1005 events the job will post.
class LibraryRun {
public:
    LibraryRun(const MediaFunctions& library, JobControl& job, JobControl& part, std::size_t titles)
        : library_(library), job_(job), part_(part), titles_(titles) {}

    DWORD Window() const { return msg::HandleToDword(queue_.Handle()); }

    JobOutcome Follow() {
        bool abortSent = false;
        for (;;) {
            if (!abortSent && job_.Cancelled()) {
                library_.abort();
                abortSent = true;
            }
            const std::optional<MSG> m = queue_.Queue().Wait(std::chrono::milliseconds(100));
            if (!m)
                continue;
            if (m->message == oltaric::WM_BD_STATUS) {
                const std::int32_t code = std::int32_t(m->wParam);
                char reason[1024];
                if (library_.statusReason(code, reason, sizeof reason) > 0)
                    reason_ = reason;
                if (code == oltaric::kBuildingTitle)
                    ++titleIndex_, step_ = 0;
                if (IsFinalStatus(code)) {
                    if (code == oltaric::kTerminatedByUser || job_.Cancelled())
                        return JobOutcome::Fail(text::Cancelled());
                    return JobOutcome::Fail(LibraryFailed(code, detail_, reason_));
                }
                if (const char* text = oltaric::StatusText(code); text && std::strncmp(text, "[ERR] ", 6) == 0)
                    detail_ = text;
            } else if (m->message == oltaric::WM_BD_PROGRESS) {
                Progress(float(std::clamp<LPARAM>(m->lParam, 0, 100)) / 100.0f);
            } else if (m->message == oltaric::WM_BD_COMPLETE && m->wParam == oltaric::kCompleteJob) {
                return JobOutcome::Ok();
            }
        }
    }

private:
    void Progress(float step) {
        // A title's steps (audio, then video) each run from 0 to 100: the title counts half each.
        if (step < last_)
            ++step_;
        last_ = step;
        float done = step;
        if (titles_ > 0) {
            const float inTitle = std::min(1.0f, (float(std::min<std::size_t>(step_, 1)) + step) / 2.0f);
            done = (float(std::max<std::size_t>(titleIndex_, 1) - 1) + inTitle) / float(titles_);
        }
        total_ = std::max(total_, std::min(done, 1.0f));
        part_.SetProgress(total_, step);
    }

    const MediaFunctions& library_;
    JobControl& job_;
    JobControl& part_;
    std::size_t titles_;
    msg::MessageQueue queue_;
    std::size_t titleIndex_ = 0;
    std::size_t step_ = 0;
    float last_ = 0;
    float total_ = 0;
    std::string detail_;
    std::string reason_;
};

// A folder removed with everything in it when the job ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

void Assemble(oltaric::NavigationCommand& slot, const std::string& text) { oltaric::AssembleCommand(text, slot); }

// The menu title (index 0): the picture, two button pictures per title, one button per title
// jumping to it, up and down moving between them.
bool FillMenuTitle(const BluRayMenuFiles& menu, bool ntsc, oltaric::AuthoringTitle& title) {
    if (!SetField(title.Video_File, menu.background))
        return false;
    title.Option_TV_System = ntsc ? 4 : 3;
    title.Option_Video_Format = 4; // 1080i
    title.Option_Video_Frame_Rate = ntsc ? 4 : 3;
    title.Option_Video_Aspect_Ratio = 3; // 16:9
    title.fIG_Duration[0] = 10.0;
    title.Entry_MovieObj_No = 1;
    const std::size_t count = menu.buttons.size();
    title.Button_Image_Count = std::uint8_t(2 * count);
    title.Button_Count = std::uint8_t(count);
    title.Default_Button_Selected = 1;
    title.Default_Button_Activated = 255;
    for (std::size_t b = 0; b < count; ++b) {
        const BluRayMenuFiles::Button& picture = menu.buttons[b];
        for (std::size_t k = 0; k < 2; ++k) {
            oltaric::ButtonImageEntry& image = title.Button_Image[2 * b + k];
            if (!SetField(image.Button_Image, k == 0 ? picture.normal : picture.selected))
                return false;
            image.Image_Number = std::uint8_t(2 * b + k);
        }
        oltaric::AuthoringButton& button = title.Button[b];
        button.Button_ID = std::uint16_t(b + 1);
        button.Button_Numeric_Select_Value = 0xFFFF;
        button.Position_Horizontal = std::uint16_t(picture.rect.x());
        button.Position_Vertical = std::uint16_t(picture.rect.y());
        button.Adjacent_Upper = std::uint16_t(b == 0 ? count : b);
        button.Adjacent_Lower = std::uint16_t(b + 1 == count ? 1 : b + 2);
        button.Adjacent_Left = button.Adjacent_Right = 255;
        button.Normal_Button_Image_ID_First = button.Normal_Button_Image_ID_Last = std::uint16_t(2 * b);
        button.Selected_Button_Image_ID_First = button.Selected_Button_Image_ID_Last = std::uint16_t(2 * b + 1);
        button.Activated_Button_Image_ID_First = button.Activated_Button_Image_ID_Last = std::uint16_t(2 * b + 1);
        button.Selected_Button_Sound_ID = button.Activated_Button_Sound_ID = 255;
        button.Command_Count = 1;
        // Title numbers of the job count from 0; the menu is 0, the videos follow.
        Assemble(button.Command[0], "VM_Branch_JumpTitle,TitleID=" + std::to_string(b + 1));
    }
    return true;
}

// The record of the job: the menu (when given) and the titles, their movie objects and
// playlists; first play and the top menu jump to the job's title 0.
JobOutcome FillJob(const BluRayJob& request, const BluRayMenuFiles* menu, oltaric::AuthoringJob& record) {
    if (!SetField(record.BDFolder, request.burnFolder))
        return JobOutcome::Fail(PathTooLong(request.burnFolder));
    const std::size_t first = menu ? 1 : 0; // index of the first video title
    const std::size_t count = request.titles.size();
    record.Title_Count = std::uint8_t(count + first);
    record.MovieObj_Count = std::uint8_t(count + first + 1);
    record.PlayList_Count = std::uint8_t(count + first);
    record.First_Play_MovieObject_ID = 0;
    record.TopMenu_MovieObject_ID = 0;
    record.Volume_Type = 1;
    oltaric::AuthoringMovieObject& start = record.MovieObj[0];
    start.Command_Count = 1;
    Assemble(start.Command[0], "VM_Branch_JumpTitle,TitleID=0");
    for (std::size_t t = 0; t < count + first; ++t) {
        oltaric::AuthoringPlayList& list = record.PlayList[t];
        list.PlayList_Playback_Type = 1;
        list.PlayItem_Count = 1;
        list.PlayItem[0].PlayItem_Link_Title_No = std::uint16_t(t);
        list.PlayItem[0].Connection_Condition = 1;
        oltaric::AuthoringMovieObject& object = record.MovieObj[t + 1];
        Assemble(object.Command[0], "VM_Branch_Play_List,ListID=" + std::to_string(t));
        object.Command_Count = 1;
        // A video title goes back to the menu when it ends.
        if (menu && t >= first)
            Assemble(object.Command[object.Command_Count++], "VM_Branch_JumpTitle,TitleID=0");
    }
    if (menu) {
        record.PlayList[0].PlayItem[0].Still_Mode = 2; // the menu stays until a button is pressed
        if (!FillMenuTitle(*menu, request.ntsc, record.Title[0]))
            return JobOutcome::Fail(PathTooLong(menu->background));
    }
    for (std::size_t t = 0; t < count; ++t) {
        oltaric::AuthoringTitle& title = record.Title[t + first];
        const std::string& video = request.titles[t];
        if (!SetField(title.Video_File, video))
            return JobOutcome::Fail(PathTooLong(video));
        const std::string audio = TitleAudioFile(video);
        if (!SetField(title.Audio_File[0], audio))
            return JobOutcome::Fail(PathTooLong(audio));
        title.Entry_MovieObj_No = std::uint16_t(t + first + 1);
    }
    return JobOutcome::Ok();
}

// The UDF image of the burn folder's BDMV and CERTIFICATE at `path`, labelled with the volume
// name: the library's image builder run directly, since the job record has no label field.
JobOutcome MakeImage(const BluRayJob& request, const std::string& path, JobControl& job, JobControl& part) {
    job.SetStatus(ImagingStatus());
    std::atomic<int> abort{0};
    udfimage::UdfImageOptions options;
    if (!request.volume.empty())
        options.label = request.volume;
    options.abortFlag = &abort;
    options.onProgress = [&](int percent) {
        part.SetProgress(float(percent) / 100.0f, float(percent) / 100.0f);
        if (job.Cancelled())
            abort.store(1);
    };
    const udfimage::UdfImageResult made = udfimage::BuildUdfImage(request.burnFolder, path, options);
    if (made.status == udfimage::kStatusTerminated || job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());
    if (made.status == udfimage::kStatusImageBuilt)
        return JobOutcome::Ok();
    if (made.systemError)
        return JobOutcome::Fail(text::CannotWrite(path, text::SystemReason(made.systemError)));
    const char* detail = udfimage::StatusText(made.detail);
    return JobOutcome::Fail(LibraryFailed(made.status, detail ? detail : "", {}));
}

// A private folder beside `file` (same file system, so a rename out of it is atomic).
bool MakeScratchBeside(const std::string& file, ScratchFolder& scratch) {
    const fs::path target(file);
    std::string dir = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (!::mkdtemp(dir.data()))
        return false;
    scratch.path = dir;
    return true;
}

} // namespace

std::string TitleAudioFile(const std::string& video) {
    return fs::path(video).replace_extension(".wav").string();
}

JobOutcome AuthorBluRay(const BluRayJob& request, JobControl& job) {
    job.SetStatus(text::Checking());
    if (request.titles.empty())
        return JobOutcome::Fail(text::NoTitles());
    if (request.titles.size() > kMaxBluRayTitles)
        return JobOutcome::Fail(text::TooManyTitles(request.titles.size(), kMaxBluRayTitles));
    std::error_code ec;
    if (request.burnFolder.empty() || request.burnFolder[0] != '/' || !fs::is_directory(request.burnFolder, ec))
        return JobOutcome::Fail(text::CannotWrite(request.burnFolder, text::SystemReason(ENOENT)));
    if (!request.image && !IsDriveIdentifier(request.target))
        return JobOutcome::Fail(text::CannotOpenDrive(request.target, "no es una unidad"));
    for (const std::string& title : request.titles) {
        struct stat st {};
        if (::stat(title.c_str(), &st) != 0)
            return JobOutcome::Fail(text::CannotRead(title, text::SystemReason(errno)));
    }

    // The menu's pictures live in a private folder until the disc is authored. A disc of more
    // titles than a menu page has buttons (or a process that cannot draw texts) gets none.
    ScratchFolder menuFolder;
    BluRayMenuFiles menu;
    bool withMenu = request.titles.size() <= kMaxBluRayButtons && CanDrawText();
    if (withMenu) {
        std::string dir = sys::TempFolder() + "bluray-menu-XXXXXX";
        if (!::mkdtemp(dir.data()))
            return JobOutcome::Fail(text::CannotWrite(dir, text::SystemReason(errno)));
        menuFolder.path = dir;
        std::vector<std::string> entries;
        for (const std::string& title : request.titles)
            entries.push_back(TitleEntryName(title));
        if (std::string reason = WriteBluRayMenu(request.menu, request.volume, entries, dir, menu); !reason.empty())
            return JobOutcome::Fail(text::MenuFailed(reason));
    }
    std::string missing;
    const MediaFunctions* library = MediaLibrary(&missing);
    if (!library)
        return JobOutcome::Fail(LibraryFailed(oltaric::kCannotLoadClassObject, missing, {}));
    auto record = std::make_unique<oltaric::AuthoringJob>();
    std::memset(record.get(), 0, sizeof(oltaric::AuthoringJob));
    if (JobOutcome filled = FillJob(request, withMenu ? &menu : nullptr, *record); filled.failed)
        return filled;
    job.SetStatus(withMenu ? MenuStatus() : NoMenuStatus());
    const float authoredAt = request.image ? 0.8f : 0.6f;
    JobPart authoring(job, 0, authoredAt);
    {
        LibraryRun run(*library, job, authoring, request.titles.size() + (withMenu ? 1 : 0));
        record->Notify_Window = run.Window();
        if (!library->author(record.get()))
            return JobOutcome::Fail(LibraryFailed(oltaric::kJobAlreadyRunning, {}, {}));
        if (JobOutcome authored = run.Follow(); authored.failed)
            return authored;
    }
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());

    ScratchFolder scratch;
    if (request.image) {
        // The library writes the image and its log into a private folder beside the target.
        if (!MakeScratchBeside(request.target, scratch))
            return JobOutcome::Fail(text::CannotWrite(request.target, text::SystemReason(errno)));
        const std::string partial = scratch.path + "/disc.iso";
        JobPart imaging(job, authoredAt, 1);
        if (JobOutcome made = MakeImage(request, partial, job, imaging); made.failed)
            return made;
        ::chmod(partial.c_str(), 0644);
        if (::rename(partial.c_str(), request.target.c_str()) != 0)
            return JobOutcome::Fail(text::CannotWrite(request.target, text::SystemReason(errno)));
        job.SetProgress(1, 1);
        return JobOutcome::Ok();
    }
    std::string dir = sys::TempFolder() + "bluray-XXXXXX";
    if (!::mkdtemp(dir.data()))
        return JobOutcome::Fail(text::CannotWrite(dir, text::SystemReason(errno)));
    scratch.path = dir;
    const std::string iso = dir + "/disc.iso";
    JobPart imaging(job, authoredAt, 0.75f);
    if (JobOutcome made = MakeImage(request, iso, job, imaging); made.failed)
        return made;
    job.SetStatus(text::Writing());
    JobPart writing(job, 0.75f, 1);
    return WriteDataImage(iso, DescribeDrive(request.target), writing);
}

} // namespace discengines
