// The video DVD target: DVD-compliant MPEG-2 transfers into its burn folder, checked against the
// chosen disc before they are queued (with the offer to lower the video bit rate), authored with
// a menu and burnt or written as an ISO image by the DVD engine.
#pragma once

#include "devices/DvdCapacity.h"
#include "devices/VideoDiscTgtDev.h"

#include <functional>
#include <map>
#include <string>

class ITask;

class CVideoDVDTgtDev : public CVideoDiscTgtDev {
public:
    explicit CVideoDVDTgtDev(CQuenlixDoc* doc);
    ~CVideoDVDTgtDev() override;

    bool CheckTransfer(CSourceDevice* source) override;

    int GetDiscType() const override { return m_nDiscType; }
    void SetDiscType(int type) override { m_nDiscType = type == 1 ? 1 : 0; }
    std::int64_t GetCapacity() const override { return m_nDiscType == 1 ? kDvdDoubleLayer : kDvdSingleLayer; }
    // The burn folder's transfer files (".mpeg"), bytes.
    std::int64_t GetExistingSize() const override;
    // The estimates (with margin) of this target's tasks still queued.
    std::int64_t GetQueuedEstimate();

    // Deletes the plain files of VIDEO_TS and AUDIO_TS, asks to erase a disc that is not empty
    // (message 308), sends the titles and starts the engine's job. False when the engine is
    // missing or refuses the job.
    bool StartBurn(const std::string& target, bool image) override;

    // Message 295 with OK and Cancel (true for OK); the page sets the windowed one. Without it a
    // lower rate is not accepted.
    std::function<bool(const std::string&)> askOkCancel;
    // Message 308 with Yes and No (true for Yes); without it the disc is not erased.
    std::function<bool(const std::string&)> askYesNo;

    // The profile of the video system: 2 for NTSC, 1 for PAL (when the handler has them).
    void SelectVideoSystemProfile();

protected:
    void ChooseProfile(CTranscodeTask* task) override;

private:
    // A check that let tasks be queued: its estimate and the video rate it decided.
    struct Allotment {
        std::int64_t estimate = 0;
        int videoKbit = 0;
    };
    // Gives the tasks queued since the last look to the latest allotment, and forgets allotments
    // whose tasks have all left the queue.
    void TrackQueuedTasks();

    int m_nDiscType = 0;
    std::map<int, Allotment> m_allotments; // by sequence number
    int m_nNextAllotment = 0;
    std::map<const ITask*, int> m_taskAllotment;
};

// Messages of the capacity check.
std::string LowerBitrateQuestionText(); // 295
std::string NoFreeSpaceText();          // 296
std::string DiscNotEmptyQuestionText(); // 308
