// CJobControl: the worker thread's sequence of steps and the script call.
#include "JobControl.h"

#include "BDFolderTree.h"
#include "JobSteps.h"
#include "ScriptReader.h"
#include "StatusCodes.h"
#include "Worker.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace oltaric {

namespace {

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

} // namespace

bool JobRecordIsValid(const AuthoringJob& job) {
    if (!Terminated(job.BDFolder, kPathSize) || !Terminated(job.Image_File, kPathSize))
        return false;
    if (job.Title_Count > kMaxTitles || job.MovieObj_Count > kMaxMovieObjects || job.PlayList_Count > kMaxPlayLists)
        return false;
    for (int i = 0; i < job.MovieObj_Count; ++i)
        if (job.MovieObj[i].Command_Count > kMaxMovieObjectCommands)
            return false;
    for (int t = 0; t < job.Title_Count; ++t) {
        const AuthoringTitle& title = job.Title[t];
        if (title.Button_Image_Count > kMaxButtonImages || title.Button_Count > kMaxButtons ||
            title.Font_File_Count > kMaxFontFiles)
            return false;
        for (int b = 0; b < title.Button_Count; ++b)
            if (title.Button[b].Command_Count > kMaxButtonCommands)
                return false;
        if (!Terminated(title.Video_File, kPathSize))
            return false;
        for (int i = 0; i < kMaxInputs; ++i)
            if (!Terminated(title.Audio_File[i], kPathSize) || !Terminated(title.Subtitle_File[i], kPathSize) ||
                !Terminated(title.szFontFile[i], kPathSize))
                return false;
        for (int i = 0; i < title.Button_Image_Count; ++i)
            if (!Terminated(title.Button_Image[i].Button_Image, kPathSize))
                return false;
    }
    for (int p = 0; p < job.PlayList_Count; ++p) {
        const AuthoringPlayList& l = job.PlayList[p];
        if (l.PlayItem_Count > kMaxPlayItems || l.SubPath_Count > kMaxSubPaths ||
            l.Chapter_Mark_Count > kMaxChapterMarks)
            return false;
    }
    for (int i = 0; i < kMaxButtonSounds; ++i)
        if (!Terminated(job.Button_Sound_File[i], kPathSize))
            return false;
    return true;
}

CJobControl& CJobControl::Instance() {
    static CJobControl control;
    return control;
}

CJobControl::~CJobControl() {
    abortFlag_.store(1);
    if (worker_.joinable())
        worker_.join();
    log_.Close();
}

void CJobControl::ClearAbortIfIdle() {
    std::lock_guard lock(startMutex_);
    if (phase_.load() != kRunning)
        abortFlag_.store(0);
}

bool CJobControl::PrepareStart(std::uint32_t window) {
    if (phase_.load() == kRunning) {
        ReportStatus(window, nullptr, kJobAlreadyRunning, nullptr);
        return false;
    }
    if (worker_.joinable())
        worker_.join();
    return true;
}

void CJobControl::Launch(void (CJobControl::*proc)(AuthoringJob*), AuthoringJob* job) {
    abortFlag_.store(0);
    phase_.store(kRunning);
    worker_ = std::thread(proc, this, job);
}

void* CJobControl::StartJob(void (CJobControl::*proc)(AuthoringJob*), AuthoringJob* job) {
    if (!job)
        return nullptr;
    std::lock_guard lock(startMutex_);
    if (!PrepareStart(job->Notify_Window))
        return nullptr;
    Launch(proc, job);
    return &worker_;
}

void* CJobControl::StartAuthoring(AuthoringJob* job) { return StartJob(&CJobControl::AuthoringThreadProc, job); }

void* CJobControl::StartImage(AuthoringJob* job) { return StartJob(&CJobControl::ImageThreadProc, job); }

void CJobControl::EndJob(std::uint32_t window, std::int32_t code, const char* text) {
    // The line is written and the log closed before the final messages, so a caller that reads
    // the log on the final status finds it complete.
    phase_.store(kEnding);
    if (text)
        log_.Write(FormatStatusLine(code, text));
    log_.Close();
    ReportStatus(window, nullptr, code, nullptr);
}

void CJobControl::AuthoringThreadProc(AuthoringJob* job) {
    const std::uint32_t window = job->Notify_Window;
    const bool recordValid = JobRecordIsValid(*job);
    const std::string folder(job->BDFolder, strnlen(job->BDFolder, kPathSize));

    CWorker worker;
    worker.m_hNotifyWnd = window;
    worker.m_pAbortFlag = &abortFlag_;
    worker.m_pLog = &log_;

    CreateBDFolderTree(folder, true);
    if (folder.empty() || folder[0] != '/' || !log_.Open(JoinPath(folder, "LogFile.txt"))) {
        // Without an output folder nothing can be written, the log included.
        EndJob(window, kProcessFails, nullptr);
        phase_.store(kIdle);
        return;
    }
    const JobSteps steps = TheJobSteps();
    if (!recordValid) {
        EndJob(window, kSourceVerificationFails, StatusText(kSourceVerificationFails));
        phase_.store(kIdle);
        return;
    }
    if (!steps.verify || !steps.author) {
        EndJob(window, kCannotLoadClassObject, StatusText(kCannotLoadClassObject));
        phase_.store(kIdle);
        return;
    }
    if (steps.verify(worker, *job) > 0) {
        EndJob(window, kSourceVerificationFails, StatusText(kSourceVerificationFails));
        phase_.store(kIdle);
        return;
    }
    int result = steps.author(worker, *job);
    if (abortFlag_.load() == 1) {
        EndJob(window, kTerminatedByUser, StatusText(kTerminatedByUser));
        phase_.store(kIdle);
        return;
    }
    if (result > 0) {
        EndJob(window, kProcessFails, StatusText(kProcessFails));
        phase_.store(kIdle);
        return;
    }
    PostToWindow(window, WM_BD_COMPLETE, kCompleteAuthored, 0);

    if (job->Image_Build_Flag == 1) {
        worker.PostStatus(kImageSelected);
        if (!steps.image) {
            EndJob(window, kCannotLoadClassObject, StatusText(kCannotLoadClassObject));
            phase_.store(kIdle);
            return;
        }
        worker.PostStatus(kImageUdf250);
        ImageRequest request;
        request.folders = {JoinPath(folder, "BDMV"), JoinPath(folder, "CERTIFICATE")};
        request.imageFile = job->Image_File;
        request.discType = job->Disc_Type;
        int image = steps.image(worker, request);
        if (abortFlag_.load() == 1) {
            EndJob(window, kTerminatedByUser, StatusText(kTerminatedByUser));
            phase_.store(kIdle);
            return;
        }
        if (image > 0) {
            EndJob(window, kProcessFails, ImageProcessFailsText());
            phase_.store(kIdle);
            return;
        }
        worker.PostStatus(kImageBuilt);
    } else {
        worker.PostStatus(kImageNotSelected);
        worker.PostStatus(kAuthoringCompleted);
    }
    phase_.store(kEnding);
    log_.Close();
    PostToWindow(window, WM_BD_COMPLETE, kCompleteJob, 0);
    PostToWindow(window, BD_MSG_COMPLETE, kCompleteJob, 0);
    phase_.store(kIdle);
}

void CJobControl::ImageThreadProc(AuthoringJob* job) {
    const std::uint32_t window = job->Notify_Window;
    const bool recordValid = JobRecordIsValid(*job);
    std::string imageFile = recordValid ? std::string(job->Image_File) : std::string();
    std::string folder = recordValid ? std::string(job->BDFolder) : std::string();

    CWorker worker;
    worker.m_hNotifyWnd = window;
    worker.m_pAbortFlag = &abortFlag_;
    worker.m_pLog = &log_;

    // The log goes beside the image (or into the authored folder), never into a system folder.
    std::string logFolder = std::filesystem::path(imageFile).parent_path().string();
    if (logFolder.empty())
        logFolder = folder;
    if (!logFolder.empty() && logFolder[0] == '/')
        log_.Open(JoinPath(logFolder, "LogFile.txt"));

    worker.PostStatus(kImageSelected);
    const JobSteps steps = TheJobSteps();
    if (!steps.image || !recordValid) {
        EndJob(window, kCannotLoadClassObject, StatusText(kCannotLoadClassObject));
        phase_.store(kIdle);
        return;
    }
    worker.PostStatus(kImageUdf250);
    ImageRequest request;
    request.folders = {JoinPath(folder, "BDMV"), JoinPath(folder, "CERTIFICATE")};
    request.imageFile = imageFile;
    request.discType = job->Disc_Type;
    int image = steps.image(worker, request);
    if (abortFlag_.load() == 1)
        EndJob(window, kTerminatedByUser, StatusText(kTerminatedByUser));
    else if (image <= 0)
        EndJob(window, kImageBuilt, StatusText(kImageBuilt));
    else
        EndJob(window, kProcessFails, ImageProcessFailsText());
    phase_.store(kIdle);
}

void CJobControl::AuthorScript(std::uint32_t window, const char* path) {
    std::lock_guard lock(startMutex_);
    if (!PrepareStart(window))
        return;
    abortFlag_.store(0);
    ReportStatus(window, nullptr, kScriptCallBegun, nullptr);
    if (!path || !std::ifstream(path, std::ios::binary)) {
        ReportStatus(window, nullptr, kScriptNotReadable, nullptr);
        return;
    }
    scriptJob_.reset();
    std::unique_ptr<AuthoringJob> job(new (std::nothrow) AuthoringJob());
    std::unique_ptr<CScriptReader> reader(new (std::nothrow) CScriptReader());
    if (!job || !reader)
        return;
    reader->m_hNotifyWnd = window;
    std::string error = reader->ReadScript(path, *job);
    reader.reset();
    scriptJob_ = std::move(job);
    if (error.empty()) {
        scriptJob_->Notify_Window = window;
        Launch(&CJobControl::AuthoringThreadProc, scriptJob_.get());
        return;
    }
    // A script with an error never touches the files of an existing folder: the tree is made
    // without clearing anything, and only ErrorLog.txt is written.
    std::string folder(scriptJob_->BDFolder, strnlen(scriptJob_->BDFolder, kPathSize));
    if (CreateBDFolderTree(folder, false) != 0 || !log_.Open(JoinPath(folder, "ErrorLog.txt"))) {
        ReportStatus(window, nullptr, kFolderTreeFailed, nullptr);
        return;
    }
    log_.Write("***** XML Syntax Error Log *****\r\n\r\n  ");
    log_.Write(error);
    log_.Close();
    ReportStatus(window, nullptr, kScriptError, nullptr);
}

} // namespace oltaric
