// The video DVD source: lists the optical drives and the DVD pseudo-drives, reads the titles of
// the disc in the chosen drive, makes one transfer task per checked title (the title travelling as
// its descriptor) and builds the title's source graph when the task runs.
#pragma once

#include "devices/DvdDrives.h"

#include "dvd/DvdNavReader.h"

#include "engine/SourceDevice.h"

#include <memory>
#include <string>
#include <vector>

// What the device needs of its page: the check marks of the title list.
class IDvdTitleChecks {
public:
    virtual ~IDvdTitleChecks() = default;
    // Indexes of the checked titles in list order; when none is checked, asks as the media list
    // does and gives the selected ones (or none).
    virtual std::vector<int> CollectCheckedTitles() = 0;
    virtual void ClearTitleChecks() = 0;
};

class CVideoDVDSrcDev : public CSourceDevice {
public:
    // The system's optical drives unless a list is given (tests).
    explicit CVideoDVDSrcDev(CQuenlixDoc* doc, std::unique_ptr<discfiles::IOpticalDriveList> drives = nullptr);
    ~CVideoDVDSrcDev() override;

    // Rebuilds the drive entries; the selected index is kept.
    void ScanDrives();
    const std::vector<DvdDriveEntry>& GetDriveEntries() const { return m_drives; }
    int GetSelectedDrive() const { return m_nSelectedDrive; }
    void SetSelectedDrive(int index) { m_nSelectedDrive = index; }
    // Selects the entry of this disc identifier (folder, image or device), adding it as a
    // pseudo-drive when the list has none (the headless driver).
    void SelectDriveById(const std::string& discId);
    // The selected entry, or null when the index names none.
    const DvdDriveEntry* GetSelectedEntry() const;

    // Reads the title sets of the selected drive's disc; false (lists untouched) when the index
    // names no entry.
    bool ReadTitleSets();
    void ClearTitles() { m_titles.Clear(); }
    const std::vector<std::unique_ptr<dvd::CTitleInfo>>& GetTitles() const { return m_titles.titles; }
    dvd::CTitleInfo* GetTitle(int index) const;

    // Check marks when no page keeps them (the headless driver).
    void SetCheckedTitles(std::vector<int> indexes) { m_checked = std::move(indexes); }

    HRESULT BuildVideoGraph(CTargetDevice* target, CTranscodeTask* task) override;
    HRESULT CompleteGraph(CTargetDevice* target, CTranscodeTask* task) override;
    double GetSelectedDuration() override;
    bool CreateTasks(TaskList& taskList, CTargetDevice* target, const std::vector<std::string>* files) override;

    // The task name of the title at `index` on a disc labelled `label`: "MOVIE_01 - Título 2".
    static std::string MakeTaskName(const std::string& label, int index);

private:
    std::vector<int> CheckedTitles(bool clear);

    std::unique_ptr<discfiles::IOpticalDriveList> m_driveList;
    std::vector<DvdDriveEntry> m_drives;
    std::vector<DvdDriveEntry> m_added; // pseudo-drives named by the headless driver
    int m_nSelectedDrive = 0;
    std::string m_strDiscFolder;
    dvd::DvdTitles m_titles;
    std::vector<int> m_checked;
};
