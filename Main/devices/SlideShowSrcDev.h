// The slide show source ("Presentación de diapositivas"): a list of pictures, each shown for a
// number of seconds, and one audio file, kept in "SlideShow.xml" in the user's data folder
// ($XDG_DATA_HOME/Castrona) between runs: read when the device is made, written when it goes.
// The list's times on the show's timeline are in 100-ns units, each slide's length its seconds
// times 10,000,000 with the fraction dropped.
//
// Turning the show into video goes through the editing-services timeline: a video group of
// 720x576 at 25 pictures a second with one track of still pictures, an audio group of 16-bit
// stereo PCM at 48 kHz with the audio file cut at the show's length, and the render engine,
// whose group outputs are connected to the target's inputs.
#pragma once

#include "devices/SlideShowFile.h"

#include "editing/RenderEngine.h"

#include "engine/SourceDevice.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CSlideShowSrcDev : public CSourceDevice {
public:
    // Reads `filePath` (the user's "SlideShow.xml" when empty); the destructor writes it back
    // (an empty show only when the file exists).
    explicit CSlideShowSrcDev(CQuenlixDoc* doc, std::string filePath = {});
    ~CSlideShowSrcDev() override;

    // $XDG_DATA_HOME/Castrona/SlideShow.xml
    static std::string DefaultFilePath();
    const std::string& GetFilePath() const { return m_strFilePath; }
    // Another file from now on (the headless driver): read now and written at the end.
    void UseFile(const std::string& path);

    // True when the file was read; slides whose picture no longer exists are dropped. A file
    // that exists but cannot be read is reported with its reason and leaves the list as it was;
    // the device's own file is then not overwritten unless the show has something in it.
    bool LoadSlideShow(const std::string& path);
    // False with a message naming the file when it cannot be written (its folder is created).
    bool SaveSlideShow(const std::string& path);

    std::vector<CSlideInfo>& GetSlides() { return m_slides; }
    const std::string& GetAudioPath() const { return m_strAudioPath; }
    void SetAudioPath(std::string path) { m_strAudioPath = std::move(path); }
    // After the slide at `position`; at the head when it names none.
    void InsertSlide(int position, CSlideInfo slide);
    // Removes the slides at these positions.
    void DeleteSlides(const std::set<int>& positions);

    // Each slide's start and stop on the timeline, in list order, and the show's length.
    std::vector<std::pair<std::int64_t, std::int64_t>> SlideTimes() const;
    std::int64_t GetTotalLength() const;

    // A failure names the picture that does not decode.
    HRESULT BuildTimeline();
    IAMTimeline* GetTimeline() const { return m_pTimeline.Get(); }
    // Builds the show, connects its groups to the default video and audio renderers and runs the
    // preview dialog (which the page sets) modally over that graph; false with a message when
    // the show cannot be built or there is no dialog to show it in.
    bool ShowPreview();
    using PreviewDialog = std::function<void(IGraphBuilder* graph)>;
    void SetPreviewDialog(PreviewDialog dialog) { m_previewDialog = std::move(dialog); }

    HRESULT BuildVideoGraph(CTargetDevice* target, CTranscodeTask* task) override;
    double GetSelectedDuration() override;
    bool CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>* files) override;

    // The slide's length on the timeline: seconds x 10,000,000, the fraction dropped.
    static std::int64_t SlideUnits(float seconds);

private:
    std::string m_strFilePath;
    std::vector<CSlideInfo> m_slides;
    std::string m_strAudioPath;
    bool m_bUnreadFile = false; // the file exists but could not be read
    ComPtr<IAMTimeline> m_pTimeline;
    ComPtr<IRenderEngine> m_pRenderEngine;
    // The engines of queued tasks, each until its task connects the engine's graph: a later
    // build (another task, a preview) makes a new engine and leaves them alone.
    std::vector<ComPtr<IRenderEngine>> m_taskEngines;
    PreviewDialog m_previewDialog;
    std::string m_strBuildError; // why the last BuildTimeline failed
};
