// CTranscodeTask: one item moved from a source device to a target device as one media graph.
//
// Threads: every operation runs on the user-interface thread (the queue step); the graph streams
// on its own threads and is reached only through its thread-safe control, event and seeking
// interfaces and the time grabber's GetTime. The task owns its interface references, strings and
// the list of files it writes; the document owns the task; the devices are not owned.
#pragma once

#include "engine/ITask.h"

#include "core/ComPtr.h"
#include "core/HResult.h"
#include "core/Types.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

struct IGraphBuilder;
struct IPin;
struct IMediaSeeking;
struct ITimeGrabber;
class CSourceDevice;
class CTargetDevice;

class CTranscodeTask : public ITask {
public:
    // A null graph: a new filter graph is created (when that fails, Start fails).
    CTranscodeTask(CSourceDevice* source, CTargetDevice* target, std::string name, std::string sourcePath,
                   bool audioOnly, IGraphBuilder* graph = nullptr);
    ~CTranscodeTask() override;

    bool Start() override;
    void Stop() override;
    bool Poll() override;
    void WaitForEnd(std::chrono::milliseconds timeout) override;
    float GetProgress() override;
    std::string GetDisplayName() override;
    bool HasFailed() const override { return m_bFailed; }
    void AllowCommitBeside() override { m_bCommitBeside = true; }
    bool IsCommitting() const override { return m_commit.valid(); }
    // The failed task's "FILE: reason" line (empty while it has not failed).
    const std::string& GetFailureDetail() const { return m_strFailure; }

    std::string GetName() const { return m_strName; }
    std::string GetSourcePath() const { return m_strSourcePath; }
    std::string GetOutputPath() const { return m_strOutputPath; }
    // The main output file; it is also the only output file until SetOutputFiles says more.
    void SetOutputPath(const std::string& path);
    // Every file the transfer writes (the main output included), under its final name: each is
    // written under its hidden partial name and renamed once the task has finished; a failure or
    // cancel deletes the partial files.
    void SetOutputFiles(std::vector<std::string> files);
    const std::vector<std::string>& GetOutputFiles() const { return m_outputFiles; }
    void SetTargetPins(IPin* videoPin, IPin* audioPin);
    HRESULT GetAudioInputPin(IPin** pin);
    HRESULT GetVideoInputPin(IPin** pin);
    void SetSeeking(IMediaSeeking* seeking);
    // The length the progress is measured against (100-ns units), when the source knows it
    // better than the graph's seeking does (a part of a title); -1 reads it from the graph.
    void SetDuration(LONGLONG duration) { m_llDuration = duration; }
    LONGLONG GetDuration() const { return m_llDuration; }
    void SetTimeGrabber(ITimeGrabber* grabber);
    bool HasTimeGrabber() const { return static_cast<bool>(m_pTimeGrabber); }
    IGraphBuilder* GetGraph() const { return m_pGraph.Get(); }
    bool IsAudioOnly() const { return m_bAudioOnly; }
    CSourceDevice* GetSource() const { return m_pSource; }
    CTargetDevice* GetTarget() const { return m_pTarget; }

private:
    HRESULT BuildAndRun();
    // Stops the graph, deletes what the task wrote, shows the transfer error with the file and
    // the reason (from hr and the files, unless reason is given: then it concerns file).
    void Fail(HRESULT hr, const std::string& file = {}, const std::string& reason = {});
    // After EC_COMPLETE: the main output holds the streams the graph was built to write.
    bool OutputsAreSound();
    // Before the run: which streams the main output should hold; false when the target writes
    // sound only and the source has none.
    bool NoteExpectedStreams();
    void StopGraph();
    void DeleteOutputs();
    // Before the run: every writer of the graph set to one of the output files writes it under
    // its partial name instead.
    HRESULT WriteOutputsAside();
    // After the soundness check: the partial files renamed to their final names (0, or the
    // system's error number; the failing file's final name in `file`).
    int CommitOutputs(std::string& file);
    // After the soundness check: commits at once, or starts the commit on its own thread when
    // allowed; false when the task has ended (completed or failed).
    bool FinishOutputs();
    // The commit thread's result once it is there (waiting up to `wait`); false once ended.
    bool PollCommit(std::chrono::milliseconds wait);
    // Releases the graph and everything reached through it.
    void ReleaseGraph();

    ComPtr<IGraphBuilder> m_pGraph;
    ComPtr<IPin> m_pVideoInputPin;
    ComPtr<IPin> m_pAudioInputPin;
    ComPtr<IMediaSeeking> m_pSeeking;
    ComPtr<ITimeGrabber> m_pTimeGrabber;
    std::string m_strName;
    std::string m_strOutputPath;
    std::vector<std::string> m_outputFiles;
    // Where the writers put each of m_outputFiles (same order): its partial name, or the final
    // name itself for a file no writer of the graph was set to.
    std::vector<std::string> m_writtenFiles;
    // Output files that existed before the graph was built: never deleted.
    std::vector<std::string> m_preexisting;
    std::string m_strSourcePath;
    LONGLONG m_llDuration = -1;
    bool m_bAudioOnly;
    bool m_bFailed = false;
    bool m_bCompleted = false;
    bool m_bExpectVideo = false;
    bool m_bExpectAudio = false;
    bool m_bCommitBeside = false;
    // The commit running on its own thread (its result: 0 or the system's error number, the
    // failing file's final name in m_strCommitFile). Only that thread touches m_writtenFiles and
    // m_strCommitFile until the result has been taken.
    std::future<int> m_commit;
    std::string m_strCommitFile;
    // The last failure's detail line ("FILE: reason"), for callers that report it themselves.
    std::string m_strFailure;
    CSourceDevice* m_pSource;
    CTargetDevice* m_pTarget;
};
