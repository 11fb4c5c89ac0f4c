// CVideoDoc: the editing program's document. It owns the project timeline with its seven tracks
// and the undo and redo stacks of whole-timeline snapshots, builds new projects, opens ".vid"
// projects (read into a scratch timeline first, so a refused file leaves the open project as it
// was) or media files into a new project, and saves the project aside before renaming it over
// the target.
#pragma once
#include "ImportServices.h"
#include "ProjectFile.h"

#include "audioengine/AudioEngine.h"
#include "ravelin/Ravelin.h"

#include "core/ComPtr.h"

#include <deque>
#include <functional>
#include <string>

namespace fenmarrow {

// Property page every track shows in the rack: the audio strip page.
inline constexpr CLSID CLSID_AudioStripPage = MakeGuid("E4C5E8A4-7827-471B-AC7D-89A7868C94FE");

class CVideoDoc {
public:
    // Shows a message to the user (a message box in the program, stderr in the tool).
    using Reporter = std::function<void(const std::string& message)>;

    static constexpr std::size_t kUndoLimit = 100;

    // Runs the progress dialog's work of an import (decoding, transcoding): IDOK, IDCANCEL or
    // IDABORT. By default the work runs without a window.
    using ProgressRunner = std::function<int(CProgressWork& work)>;

    explicit CVideoDoc(Reporter report);
    virtual ~CVideoDoc();
    CVideoDoc(const CVideoDoc&) = delete;
    CVideoDoc& operator=(const CVideoDoc&) = delete;

    ITimeline* GetTimeline() const { return timeline_.Get(); }
    // The audio engine that decodes this document's audio (null when it cannot be created).
    IAudioCoreEngine* GetAudioEngine() const { return engine_.Get(); }
    void SetProgressRunner(ProgressRunner runner) { runner_ = std::move(runner); }

    bool OnNewDocument();
    // A ".vid" path (any case) opens as a project, anything else is imported into a new project:
    // a file an audio import filter takes (or named like one) onto track 1, any other onto track 0.
    bool OnOpenDocument(const std::string& path);
    // Writes the project to `path` (aside, then renamed); false after reporting the failure.
    bool OnSaveDocument(const std::string& path);

    // The project as file records (what Serialize writes).
    ProjectRecord ToRecord() const;
    // Builds the tracks and clips of `project` into `target` (cleared first), importing every clip.
    void BuildTimeline(const ProjectRecord& project, ITimeline* target);

    // Each reports its own failure and gives no source.
    virtual ComPtr<ITimelineSource> ImportVideo(const std::string& path);
    virtual ComPtr<ITimelineSource> ImportAudio(const std::string& path);

    void PushUndoSnapshot();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void OnEditUndo();
    void OnEditRedo();

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    // Empty for an untitled project (a new one, or one made from a media file).
    const std::string& GetPathName() const { return path_; }

protected:
    // What this document's imports use: its reporter, progress runner and engine.
    ImportServices Services() const;

private:
    ComPtr<ITimeline> Snapshot() const;
    void Restore(std::deque<ComPtr<ITimeline>>& from, std::deque<ComPtr<ITimeline>>& to);
    void ClearStacks();
    void Notify(long message);

    Reporter report_;
    ProgressRunner runner_;
    ComPtr<ITimeline> timeline_;
    ComPtr<IAudioCoreEngine> engine_;
    std::deque<ComPtr<ITimeline>> undo_;
    std::deque<ComPtr<ITimeline>> redo_;
    bool modified_ = false;
    std::string path_;
};

// The track table of a new project: type, height and title of track `index` (0 to 6).
TrackRecord NewTrackRecord(int index);
// The record of a new project (what a new document saves).
ProjectRecord NewProjectRecord();

// "vid" without regard to case, after the last ".".
bool IsProjectPath(const std::string& path);

} // namespace fenmarrow
