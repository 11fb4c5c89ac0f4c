// CProgressWork: what the progress dialog does with its work, without the window: one of the
// three kinds of long work (a task, the mapper's export, a running media graph with its time
// grabber), started or labelled when the dialog opens, polled on each 100 ms tick and cancelled on
// Cancel. A tick ends the work as finished, or as failed when the task did not start, ended with an
// error, the export reported a failure or the graph stopped with EC_ERRORABORT: a failure is never
// taken for a cancel or a completion. The dialog (ProgressDlg.h) and the headless runner of the
// command-line tool (HeadlessProgress.h) both drive it.
#pragma once

#include "AudioTask.h"

#include "core/ComPtr.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/GraphInterfaces.h"
#include "ravelin/Ravelin.h"

#include <string>

namespace fenmarrow {

// How the progress dialog (and the headless runner) ends.
inline constexpr int IDOK = 1;     // the work finished
inline constexpr int IDCANCEL = 2; // the user cancelled
inline constexpr int IDABORT = 3;  // the work failed

enum class ProgressState { Running, Finished, Cancelled, Failed };

// The progress bar's value (0 to 100) for a fraction: the integer part of p x 100, so 0.999 shows
// 99 and 1.0 shows 100; -1 (indeterminate) for a fraction below 0 or not a number.
int ProgressPercent(double fraction);

class CProgressWork {
public:
    // Task mode: the task belongs to the caller, which keeps it alive until the work has ended.
    explicit CProgressWork(IAudioTask* task);
    // Export mode: one reference to the mapper.
    explicit CProgressWork(IDESMapper* mapper);
    // Graph mode: one reference to the graph and to the grabber (may be null).
    CProgressWork(IGraphBuilder* graph, ITimeGrabber* grabber);

    // When the dialog opens: starts the task (task mode) and gives the label's text.
    std::string Open();
    // One timer tick; Percent() is up to date afterwards.
    ProgressState Tick();
    // Cancel button or Escape: the task's Cancel, the mapper's CancelExport or the graph's Stop.
    void Cancel();

    ProgressState State() const { return state_; }
    // The bar's value: 0 to 100, or -1 while the work cannot tell how far it is.
    int Percent() const { return percent_; }
    // Why the work failed (with State() == Failed).
    HRESULT Failure() const { return failure_; }

private:
    ProgressState TickTask();
    ProgressState TickExport();
    ProgressState TickGraph();
    ProgressState Fail(HRESULT hr);

    IAudioTask* task_ = nullptr;
    ComPtr<IDESMapper> mapper_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<ITimeGrabber> grabber_;
    ProgressState state_ = ProgressState::Running;
    int percent_ = 0;
    HRESULT failure_ = S_OK;
    LONGLONG duration_ = -1; // graph mode: read once, -1 before
};

} // namespace fenmarrow
