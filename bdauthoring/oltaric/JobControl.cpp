// CJobControl: the worker thread's sequence of steps and the script call.
#include "JobControl.h"

#include "BDFolderTree.h"
#include "JobReferences.h"
#include "JobSteps.h"
#include "ScriptReader.h"
#include "StatusCodes.h"
#include "StatusReasons.h"
#include "Worker.h"
#include "WorkFolder.h"

#include <cerrno>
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
    ClearStatusReasons();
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

void CJobControl::EndJob(std::uint32_t window, std::int32_t code, const char* text, const std::string& reason) {
    // The line is written and the log closed before the final messages, so a caller that reads
    // the log on the final status finds it complete.
    phase_.store(kEnding);
    if (!reason.empty()) {
        log_.Write("\t[ERR] " + reason + "\r\n");
        PushStatusReason(code, reason);
    }
    if (text)
        log_.Write(FormatStatusLine(code, text));
    log_.Close();
    ReportStatus(window, nullptr, code, nullptr);
}

namespace {

// Why `folder` cannot take a job's output; empty when it exists (or was made) as a folder.
std::string OutputFolderProblem(const std::string& folder) {
    if (folder.empty())
        return "no output folder is named (BDFolder)";
    if (folder[0] != '/')
        return "output folder must be an absolute path: " + folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return SystemReason("cannot create the output folder", folder, ec ? ec.value() : ENOTDIR);
    return {};
}

} // namespace

void CJobControl::AuthoringThreadProc(AuthoringJob* job) {
    const std::uint32_t window = job->Notify_Window;
    const bool recordValid = JobRecordIsValid(*job);
    const std::string folder(job->BDFolder, strnlen(job->BDFolder, kPathSize));

    CWorker worker;
    worker.m_hNotifyWnd = window;
    worker.m_pAbortFlag = &abortFlag_;
    worker.m_pLog = &log_;

    // The output folder itself is made, but nothing in it is touched before the job succeeded.
    if (std::string problem = OutputFolderProblem(folder); !problem.empty()) {
        // Without an output folder nothing can be written, the log included.
        EndJob(window, kProcessFails, nullptr, problem);
        phase_.store(kIdle);
        return;
    }
    const std::string logPath = JoinPath(folder, "LogFile.txt");
    if (!log_.Open(logPath)) {
        EndJob(window, kProcessFails, nullptr, SystemReason("cannot write", logPath, errno));
        phase_.store(kIdle);
        return;
    }
    RemoveStaleWorkFolders(folder);
    const JobSteps steps = TheJobSteps();
    if (!recordValid) {
        EndJob(window, kSourceVerificationFails, StatusText(kSourceVerificationFails),
               "a count of the job record is above its capacity, or a text field is not terminated");
        phase_.store(kIdle);
        return;
    }
    if (std::string bad = CheckJobReferences(*job); !bad.empty()) {
        EndJob(window, kSourceVerificationFails, StatusText(kSourceVerificationFails), bad);
        phase_.store(kIdle);
        return;
    }
    if (!steps.verify || !steps.author) {
        EndJob(window, kCannotLoadClassObject, StatusText(kCannotLoadClassObject));
        phase_.store(kIdle);
        return;
    }
    if (steps.verify(worker, *job) > 0) {
        std::string why = TakeStatusReason(kSourceVerificationFails);
        EndJob(window, kSourceVerificationFails, StatusText(kSourceVerificationFails),
               why.empty() ? std::string("the source files are not usable; the verification log above names them") : why);
        phase_.store(kIdle);
        return;
    }

    // Everything is built in the working folder, with the record's folder pointed at it.
    const std::string work = WorkFolderPath(folder);
    auto fail = [&](std::int32_t code, const char* text, const std::string& reason) {
        RemoveWorkFolder(work);
        EndJob(window, code, text, reason);
        phase_.store(kIdle);
    };
    JobRecordPtr workJob = CopyJobRecord(*job);
    if (!workJob) {
        EndJob(window, kCannotLoadClassObject, StatusText(kCannotLoadClassObject));
        phase_.store(kIdle);
        return;
    }
    if (work.size() >= kPathSize) {
        fail(kProcessFails, StatusText(kProcessFails), "output folder path is too long: " + folder);
        return;
    }
    std::memset(workJob->BDFolder, 0, kPathSize);
    std::memcpy(workJob->BDFolder, work.c_str(), work.size());
    RemoveWorkFolder(work);
    if (CreateBDFolderTree(work, false) != 0) {
        fail(kProcessFails, StatusText(kProcessFails), SystemReason("cannot create the working folder", work, errno));
        return;
    }
    int result = steps.author(worker, *workJob);
    if (abortFlag_.load() == 1) {
        fail(kTerminatedByUser, StatusText(kTerminatedByUser), {});
        return;
    }
    if (result > 0) {
        std::string first = FirstErrorStatus();
        fail(kProcessFails, StatusText(kProcessFails),
             first.empty() ? std::string("the authoring sequence failed") : "the authoring stopped at: " + first);
        return;
    }
    PostToWindow(window, WM_BD_COMPLETE, kCompleteAuthored, 0);

    if (job->Image_Build_Flag == 1) {
        worker.PostStatus(kImageSelected);
        if (!steps.image) {
            fail(kCannotLoadClassObject, StatusText(kCannotLoadClassObject), {});
            return;
        }
        worker.PostStatus(kImageUdf250);
        ImageRequest request;
        request.folders = {JoinPath(work, "BDMV"), JoinPath(work, "CERTIFICATE")};
        request.imageFile = job->Image_File;
        request.discType = job->Disc_Type;
        int image = steps.image(worker, request);
        if (abortFlag_.load() == 1) {
            fail(kTerminatedByUser, StatusText(kTerminatedByUser), {});
            return;
        }
        if (image > 0) {
            fail(kProcessFails, ImageProcessFailsText(), TakeStatusReason(kProcessFails));
            return;
        }
    }
    // The new disc is complete: only now does it replace the one that was there.
    if (std::string reason; !CommitWorkFolder(work, folder, reason)) {
        fail(kProcessFails, StatusText(kProcessFails), reason);
        return;
    }
    if (job->Image_Build_Flag == 1) {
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
        EndJob(window, kProcessFails, ImageProcessFailsText(), TakeStatusReason(kProcessFails));
    phase_.store(kIdle);
}

void CJobControl::AuthorScript(std::uint32_t window, const char* path) {
    std::lock_guard lock(startMutex_);
    if (!PrepareStart(window))
        return;
    abortFlag_.store(0);
    ClearStatusReasons();
    ReportStatus(window, nullptr, kScriptCallBegun, nullptr);
    if (!path || !std::ifstream(path, std::ios::binary)) {
        PushStatusReason(kScriptNotReadable, path ? SystemReason("cannot read the script", path, errno)
                                                  : std::string("no script is named"));
        ReportStatus(window, nullptr, kScriptNotReadable, nullptr);
        return;
    }
    scriptJob_.reset();
    JobRecordPtr job = NewJobRecord();
    std::unique_ptr<CScriptReader> reader(new (std::nothrow) CScriptReader());
    if (!job || !reader)
        return;
    reader->m_hNotifyWnd = window;
    std::string error = reader->ReadScript(path, *job);
    reader.reset();
    // References that point nowhere are refused like a syntax error, before anything is written.
    if (error.empty())
        error = CheckJobReferences(*job);
    scriptJob_ = std::move(job);
    if (error.empty()) {
        scriptJob_->Notify_Window = window;
        Launch(&CJobControl::AuthoringThreadProc, scriptJob_.get());
        return;
    }
    // A script with an error never touches the files of an existing folder: the tree is made
    // without clearing anything, and only ErrorLog.txt is written.
    std::string folder(scriptJob_->BDFolder, strnlen(scriptJob_->BDFolder, kPathSize));
    std::string problem = OutputFolderProblem(folder);
    const std::string errorLog = JoinPath(folder, "ErrorLog.txt");
    if (problem.empty() && CreateBDFolderTree(folder, false) != 0)
        problem = SystemReason("cannot create the folder tree in", folder, errno);
    if (problem.empty() && !log_.Open(errorLog))
        problem = SystemReason("cannot write", errorLog, errno);
    if (!problem.empty()) {
        PushStatusReason(kFolderTreeFailed, error + " (and nothing could be written: " + problem + ")");
        ReportStatus(window, nullptr, kFolderTreeFailed, nullptr);
        return;
    }
    PushStatusReason(kScriptError, error);
    log_.Write("***** XML Syntax Error Log *****\r\n\r\n  ");
    log_.Write(error);
    log_.Close();
    ReportStatus(window, nullptr, kScriptError, nullptr);
}

} // namespace oltaric
