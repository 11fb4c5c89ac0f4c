// The three kinds of work of the progress dialog: start, tick, cancel.
#include "ProgressWork.h"

#include "mediagraph/Errors.h"

#include <cmath>

namespace fenmarrow {

int ProgressPercent(double fraction) {
    if (!(fraction >= 0.0))
        return -1;
    // The fraction arrives as a 32-bit float: 0.999f must still show 99, so work in its precision.
    const double percent = std::floor(double(float(fraction) * 100.0f));
    return percent > 100.0 ? 100 : int(percent);
}

CProgressWork::CProgressWork(IAudioTask* task) : task_(task) {}
CProgressWork::CProgressWork(IDESMapper* mapper) : mapper_(mapper) {}
CProgressWork::CProgressWork(IGraphBuilder* graph, ITimeGrabber* grabber) : graph_(graph), grabber_(grabber) {}

std::string CProgressWork::Open() {
    if (task_) {
        if (!task_->Start())
            Fail(E_FAIL);
        return task_->GetName();
    }
    if (mapper_)
        return "Exportación de archivo de vídeo";
    return "Importación de vídeo";
}

ProgressState CProgressWork::Fail(HRESULT hr) {
    failure_ = FAILED(hr) ? hr : E_FAIL;
    state_ = ProgressState::Failed;
    return state_;
}

ProgressState CProgressWork::Tick() {
    if (state_ != ProgressState::Running)
        return state_;
    if (task_)
        return TickTask();
    if (mapper_)
        return TickExport();
    if (graph_)
        return TickGraph();
    return Fail(E_POINTER);
}

ProgressState CProgressWork::TickTask() {
    if (!task_->IsRunning()) {
        HRESULT reason = E_FAIL;
        if (task_->HasFailed(&reason))
            return Fail(reason);
        percent_ = 100;
        return state_ = ProgressState::Finished;
    }
    percent_ = ProgressPercent(task_->GetProgress());
    return state_;
}

ProgressState CProgressWork::TickExport() {
    float p = 0.0f;
    VARIANT_BOOL finished = VARIANT_FALSE;
    if (HRESULT hr = mapper_->GetExportProgress(&p, &finished); FAILED(hr))
        return Fail(hr);
    percent_ = ProgressPercent(p);
    if (finished == VARIANT_TRUE)
        state_ = ProgressState::Finished;
    return state_;
}

ProgressState CProgressWork::TickGraph() {
    ComPtr<IMediaSeeking> seeking = graph_.As<IMediaSeeking>();
    ComPtr<IMediaEvent> events = graph_.As<IMediaEvent>();
    LONGLONG position = 0;
    bool known = false;
    if (grabber_)
        known = SUCCEEDED(grabber_->GetTime(&position));
    else if (seeking)
        known = SUCCEEDED(seeking->GetCurrentPosition(&position));
    if (duration_ < 0 && seeking) {
        LONGLONG d = 0;
        duration_ = SUCCEEDED(seeking->GetDuration(&d)) ? d : 0;
    }
    // Without a duration above 0 the progress is unknown (never a division by 0).
    percent_ = known && duration_ > 0 ? ProgressPercent(double(position) / double(duration_)) : -1;
    if (events) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            events->FreeEventParams(code, p1, p2);
            if (code == EC_COMPLETE) {
                percent_ = 100;
                return state_ = ProgressState::Finished;
            }
            if (code == EC_ERRORABORT)
                return Fail(HRESULT(p1));
            if (code == EC_USERABORT)
                return Fail(E_ABORT);
        }
    }
    return state_;
}

void CProgressWork::Cancel() {
    if (state_ != ProgressState::Running)
        return;
    if (task_)
        task_->Cancel();
    else if (mapper_)
        mapper_->CancelExport();
    else if (graph_)
        if (ComPtr<IMediaControl> control = graph_.As<IMediaControl>())
            control->Stop();
    state_ = ProgressState::Cancelled;
}

} // namespace fenmarrow
