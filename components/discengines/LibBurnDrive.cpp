// libburn calls of the disc engines.
#include "LibBurnDrive.h"

#include "EngineText.h"

#include <libburn/libburn.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

using namespace burn;

namespace discengines {
namespace {

std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// libburn is started once per process and keeps its messages queued (never printed), so the
// engines can hand them on as their failure reasons.
bool StartLibrary() {
    static const bool started = [] {
        if (burn_initialize() != 1)
            return false;
        burn_msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>(std::getenv("DISCENGINE_DEBUG") ? "DEBUG" : "NEVER"),
                                 const_cast<char*>("discengine"));
        return true;
    }();
    return started;
}

// The last queued message of severity SORRY or worse; the queue is emptied.
std::string TakeMessages() {
    std::string last;
    int code = 0;
    int osErrno = 0;
    char message[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    while (burn_msgs_obtain(const_cast<char*>("SORRY"), &code, message, &osErrno, severity) > 0) {
        last = message;
        if (osErrno != 0)
            last += " (" + text::SystemReason(osErrno) + ")";
    }
    return last;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

std::string TrimRight(const char* text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

std::vector<Burner> ScanRealDrives() {
    std::vector<Burner> burners;
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (!StartLibrary())
        return burners;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    // The scan runs on libburn's own thread; it is asked again until it has finished.
    int scanned;
    while ((scanned = burn_drive_scan(&infos, &count)) == 0)
        Pause();
    if (scanned != 1)
        return burners;
    for (unsigned int i = 0; i < count; ++i) {
        char address[BURN_DRIVE_ADR_LEN] = {};
        if (burn_drive_get_adr(&infos[i], address) <= 0)
            continue;
        Burner drive;
        drive.id = address;
        drive.name = drive.id + " (" + TrimRight(infos[i].vendor) + " " + TrimRight(infos[i].product) + ")";
        burners.push_back(std::move(drive));
    }
    burn_drive_info_free(infos);
    TakeMessages();
    return burners;
}

std::unique_ptr<BurnDrive> BurnDrive::Grab(const std::string& id, std::string& reason) {
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (!StartLibrary()) {
        reason = "no se puede iniciar libburn";
        return nullptr;
    }
    TakeMessages();
    burn_drive_info* infos = nullptr;
    if (burn_drive_scan_and_grab(&infos, const_cast<char*>(id.c_str()), 1) != 1 || !infos) {
        reason = TakeMessages();
        if (reason.empty())
            reason = "la unidad no responde";
        return nullptr;
    }
    return std::unique_ptr<BurnDrive>(new BurnDrive(id, infos));
}

BurnDrive::BurnDrive(std::string id, burn_drive_info* infos)
    : id_(std::move(id)), infos_(infos), drive_(infos[0].drive) {}

BurnDrive::~BurnDrive() {
    std::lock_guard<std::mutex> guard(LibraryLock());
    burn_drive_release(drive_, 0);
    burn_drive_info_free(infos_);
}

bool BurnDrive::HasMedium() {
    burn_disc_status status;
    while ((status = burn_disc_get_status(drive_)) == BURN_DISC_UNREADY)
        Pause();
    return status != BURN_DISC_EMPTY && status != BURN_DISC_UNGRABBED && status != BURN_DISC_UNSUITABLE;
}

bool BurnDrive::IsBlank() {
    burn_disc_status status;
    while ((status = burn_disc_get_status(drive_)) == BURN_DISC_UNREADY)
        Pause();
    return status == BURN_DISC_BLANK;
}

JobOutcome BurnDrive::Erase(JobControl& job) {
    if (!HasMedium())
        return JobOutcome::Fail(text::NoMedium(id_));
    if (!burn_disc_erasable(drive_))
        return JobOutcome::Fail(text::EraseFailed(id_, "el disco no es regrabable"));
    TakeMessages();
    burn_disc_erase(drive_, 1);
    burn_progress progress{};
    while (burn_drive_get_status(drive_, &progress) == BURN_DRIVE_SPAWNING)
        Pause();
    bool cancelled = false;
    while (burn_drive_get_status(drive_, &progress) != BURN_DRIVE_IDLE) {
        if (progress.sectors > 0)
            job.SetProgress(float(progress.sector) / float(progress.sectors),
                            float(progress.sector) / float(progress.sectors));
        if (job.Cancelled() && !cancelled) {
            burn_drive_cancel(drive_);
            cancelled = true;
        }
        Pause();
    }
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());
    const std::string reason = TakeMessages();
    if (!IsBlank())
        return JobOutcome::Fail(text::EraseFailed(id_, reason.empty() ? "la unidad no lo ha borrado" : reason));
    return JobOutcome::Ok();
}

JobOutcome BurnDrive::Write(const std::vector<TrackPlan>& tracks, std::optional<std::uint64_t> capacity,
                            JobControl& job) {
    struct Resources {
        burn_disc* disc = nullptr;
        burn_session* session = nullptr;
        std::vector<burn_track*> tracks;
        burn_write_opts* opts = nullptr;
        std::vector<int> fds;
        // Freed as libburn's own example does: after the write, disc first.
        ~Resources() {
            if (opts)
                burn_write_opts_free(opts);
            if (disc)
                burn_disc_free(disc);
            if (session)
                burn_session_free(session);
            for (burn_track* t : tracks)
                burn_track_free(t);
            for (int fd : fds)
                ::close(fd);
        }
    } r;
    TakeMessages();
    r.disc = burn_disc_create();
    r.session = burn_session_create();
    burn_disc_add_session(r.disc, r.session, BURN_POS_END);
    std::uint64_t total = 0;
    std::vector<std::uint64_t> trackBytes;
    for (const TrackPlan& plan : tracks) {
        const int fd = ::open(plan.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return JobOutcome::Fail(text::CannotRead(plan.path, text::SystemReason(errno)));
        r.fds.push_back(fd);
        if (::lseek(fd, off_t(plan.offset), SEEK_SET) < 0)
            return JobOutcome::Fail(text::CannotRead(plan.path, text::SystemReason(errno)));
        burn_track* track = burn_track_create();
        r.tracks.push_back(track);
        burn_track_define_data(track, 0, int(plan.tailPad), 1, plan.audio ? BURN_AUDIO : BURN_MODE1);
        burn_source* source = burn_fd_source_new(fd, -1, off_t(plan.size));
        const bool attached = source && burn_track_set_source(track, source) == BURN_SOURCE_OK;
        if (source)
            burn_source_free(source);
        if (attached)
            burn_session_add_track(r.session, track, BURN_POS_END);
        if (!attached)
            return JobOutcome::Fail(text::CannotRead(plan.path, "libburn no acepta la pista"));
        trackBytes.push_back(plan.size + plan.tailPad);
        total += plan.size + plan.tailPad;
    }
    if (!HasMedium())
        return JobOutcome::Fail(text::NoMedium(id_));
    r.opts = burn_write_opts_new(drive_);
    burn_write_opts_set_perform_opc(r.opts, 0);
    burn_write_opts_set_multi(r.opts, 0);
    char reasons[BURN_REASONS_LEN] = {};
    if (burn_write_opts_auto_write_type(r.opts, r.disc, reasons, 0) == BURN_WRITE_NONE) {
        std::string reason = reasons[0] ? std::string(reasons) : TakeMessages();
        TakeMessages();
        while (!reason.empty() && (reason.back() == ' ' || reason.back() == ',' || reason.back() == '.'))
            reason.pop_back();
        return JobOutcome::Fail(text::WriteFailed(id_, reason));
    }
    const std::uint64_t free =
        capacity ? *capacity : std::uint64_t(std::max<off_t>(0, burn_disc_available_space(drive_, r.opts)));
    if (total > free)
        return JobOutcome::Fail(text::TooLarge(id_, total, free));
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());

    job.SetStatus(text::Writing());
    burn_disc_write(r.opts, r.disc);
    burn_progress progress{};
    while (burn_drive_get_status(drive_, &progress) == BURN_DRIVE_SPAWNING)
        Pause();
    bool cancelled = false;
    while (burn_drive_get_status(drive_, &progress) != BURN_DRIVE_IDLE) {
        if (progress.sectors > 0 && progress.track >= 0 && std::size_t(progress.track) < trackBytes.size()) {
            const float current = std::min(1.0f, float(progress.sector) / float(progress.sectors));
            std::uint64_t before = 0;
            for (int i = 0; i < progress.track; ++i)
                before += trackBytes[std::size_t(i)];
            const double done = double(before) + double(current) * double(trackBytes[std::size_t(progress.track)]);
            job.SetProgress(total ? float(done / double(total)) : 0.0f, current);
        }
        if (job.Cancelled() && !cancelled) {
            burn_drive_cancel(drive_);
            cancelled = true;
        }
        Pause();
    }
    if (cancelled || job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());
    // libburn can refuse the write without the drive ever writing; its complaint says so.
    const std::string complaint = TakeMessages();
    if (burn_drive_wrote_well(drive_) != 1 || !complaint.empty()) {
        std::string reason = complaint;
        if (reason.empty())
            reason = "la unidad no ha grabado bien";
        return JobOutcome::Fail(text::WriteFailed(id_, reason));
    }
    job.SetProgress(1, 1);
    return JobOutcome::Ok();
}

} // namespace discengines
