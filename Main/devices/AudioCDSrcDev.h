// The audio CD as a source: the optical drives and the emulated CUE/BIN drives, the audio tracks
// of the disc in the chosen drive, and one audio-only task per ticked track, read through the
// filter library's CDDA reader. A task's source path is the drive identifier, "#" and the
// track's 0-based index on the disc.
#pragma once

#include "engine/SourceDevice.h"

#include "devices/CdDiscReader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace discfiles {
class IOpticalDriveList;
}

struct CdDriveEntry {
    std::string id;
    std::string text; // "<id> (<label>)"
};

class CAudioCDSrcDev : public CSourceDevice {
public:
    // Without a drive list, the system's optical drives.
    explicit CAudioCDSrcDev(CQuenlixDoc* doc, std::shared_ptr<discfiles::IOpticalDriveList> drives = nullptr);
    ~CAudioCDSrcDev() override;

    HRESULT BuildAudioGraph(CTargetDevice* target, CTranscodeTask* task) override;
    double GetSelectedDuration() override;
    bool CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>* files) override;

    void ScanDrives();
    const std::vector<CdDriveEntry>& GetDrives() const { return m_drives; }
    int GetCurrentDriveIndex() const { return m_nCurrentDrive; }
    void SetCurrentDriveIndex(int index) { m_nCurrentDrive = index; }
    // Makes the drive with this identifier current (added to the list when missing); false for
    // an identifier that is not a drive.
    bool SelectDrive(const std::string& id);
    std::string GetCurrentDrive() const;

    // Reads the audio tracks of the current drive's disc; false (and no tracks) without one.
    bool ReadTracks();
    const std::vector<std::string>& GetTrackTexts() const { return m_tracks; }
    // The disc's own track entries behind the listed rows.
    const std::vector<CdDiscTrack>& GetTrackEntries() const { return m_entries; }
    std::string GetTrackSourcePath(int row) const;

    // The ticked rows: asked of the page (which prompts when none is ticked), else the rows set
    // here.
    std::function<std::vector<int>()> checkedRows;
    void SetCheckedRows(std::vector<int> rows) { m_checked = std::move(rows); }
    // Ticks the tracks by their 1-based disc numbers; false when the disc lacks one of them.
    bool CheckTrackNumbers(const std::vector<int>& numbers);

private:
    std::shared_ptr<discfiles::IOpticalDriveList> m_pDriveList;
    int m_nCurrentDrive = 0;
    std::vector<std::string> m_tracks;
    std::vector<CdDiscTrack> m_entries;
    std::vector<CdDriveEntry> m_drives;
    std::vector<int> m_checked;
};
