// The disc copy's steps.
#include "DiscCopyRun.h"

#include "EngineClient.h"
#include "EngineText.h"

#include "core/Automation.h"

#include <chrono>
#include <filesystem>

namespace disccopy {

std::string ReadErrorText() { return "Se ha producido un error al leer los datos del disco."; }
std::string NotVideoDiscText() { return "El disco de origen no es un DVD de vídeo válido."; }
std::string InsertBlankDiscText() { return "Inserte un disco en blanco en la unidad de destino y haga clic en Aceptar."; }

CDiscCopyRun::CDiscCopyRun(IDiscAuthor* engine, IDriveControl& drives, Hooks hooks)
    : engine_(engine), drives_(drives), hooks_(std::move(hooks)) {}

CDiscCopyRun::~CDiscCopyRun() {
    if (state_ == State::Burning && engine_) {
        engine_->Cancel();
        discengines::WaitForJobEnd(engine_.Get(), std::chrono::milliseconds(50));
    }
}

bool CDiscCopyRun::Start(const std::string& discId, const std::string& burnFolder, const std::string& drive) {
    return Start(discfiles::OpenDisc(discId), discId, burnFolder, drive);
}

bool CDiscCopyRun::Start(std::unique_ptr<discfiles::IDiscFileSystem> disc, const std::string& discId,
                         const std::string& burnFolder, const std::string& drive) {
    if (state_ != State::Ready)
        return false;
    staging_ = StagingFolderOf(burnFolder);
    drive_ = drive;
    std::string reason;
    switch (job_.Start(std::move(disc), staging_, reason)) {
    case CDiscCopyJob::StartResult::Started:
        state_ = State::Copying;
        return true;
    case CDiscCopyJob::StartResult::NotVideoDisc:
        if (hooks_.showError)
            hooks_.showError(NotVideoDiscText() + "\n" + discId);
        return false;
    case CDiscCopyJob::StartResult::CannotStage:
        if (hooks_.showError)
            hooks_.showError(reason);
        return false;
    }
    return false;
}

void CDiscCopyRun::Cancel() {
    cancelled_ = true;
    if (state_ == State::Copying)
        job_.Cancel();
    else if (state_ == State::Burning && engine_)
        engine_->Cancel();
}

CDiscCopyRun::State CDiscCopyRun::Step() {
    switch (state_) {
    case State::Copying:
        return state_ = StepCopy();
    case State::Burning:
        return state_ = StepBurn();
    default:
        return state_;
    }
}

CDiscCopyRun::State CDiscCopyRun::End(bool succeeded) {
    succeeded_ = succeeded;
    return State::Ended;
}

CDiscCopyRun::State CDiscCopyRun::StepCopy() {
    if (!job_.Done()) {
        const std::uint64_t total = job_.Total();
        bar_ = total ? int(job_.Copied() * 50 / total) : 0;
        return State::Copying;
    }
    job_.Wait();
    const HRESULT result = job_.Result();
    if (FAILED(result)) {
        if (hooks_.showError)
            hooks_.showError(ReadErrorText() + "\n" + job_.Reason());
        return End(false);
    }
    if (result != S_OK || cancelled_)
        return End(false);
    bar_ = 50;
    if (drives_.HasTray(drive_)) {
        std::string reason;
        drives_.Eject(drive_, reason); // a drive that keeps its tray shut is asked for the disc all the same
        while (!drives_.HasMedium(drive_))
            if (!hooks_.askBlankDisc || !hooks_.askBlankDisc(InsertBlankDiscText()))
                return End(false);
    }
    // The copy keeps the source's volume label.
    if (engine_)
        engine_->SetVolumeName(core::Bstr::FromUtf8(job_.Label()).Get());
    if (!engine_ || FAILED(engine_->BurnFolder(core::Bstr::FromUtf8(staging_).Get(), core::Bstr::FromUtf8(drive_).Get()))) {
        if (hooks_.showError)
            hooks_.showError(discengines::text::Busy());
        return End(false);
    }
    return State::Burning;
}

CDiscCopyRun::State CDiscCopyRun::StepBurn() {
    float total = 0, current = 0;
    BSTR status = nullptr;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (FAILED(engine_->GetProgress(&total, &current, &status, &done))) {
        SysFreeString(status);
        return State::Burning;
    }
    status_ = core::BstrToUtf8(status);
    SysFreeString(status);
    bar_ = 50 + int(total * 50);
    if (!done)
        return State::Burning;
    VARIANT_BOOL failed = VARIANT_TRUE;
    BSTR message = nullptr;
    engine_->GetResult(&failed, &message);
    const std::string text = core::BstrToUtf8(message);
    SysFreeString(message);
    if (failed) {
        if (!cancelled_ && hooks_.showError)
            hooks_.showError(text);
        return End(false);
    }
    std::error_code ec;
    std::filesystem::remove_all(staging_, ec);
    return End(true);
}

} // namespace disccopy
