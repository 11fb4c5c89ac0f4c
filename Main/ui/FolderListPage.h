// A device page that lists one folder the device decides (the iTunes folder, a console's video
// folder): an optional hint, a heading and the media list. The folder is asked for again at
// every refresh; an empty folder (no console connected) leaves the list empty. A source page's
// checked files are its selection.
#pragma once

#include "DevicePageWnd.h"

#include "medialist/MediaListing.h"

#include <functional>
#include <set>
#include <string>

class CMediaListCtrl;

struct FolderListPageSetup {
    UINT dialogId = 0;
    std::string hint; // empty: none
    std::string heading;
    medialist::MediaListOptions list;
    std::function<std::string()> folder;
    std::set<UINT> refreshCodes; // notifications that list the folder again
    bool selection = false;      // the checked files are the transfer's selection
};

class CFolderListPage : public CDevicePageWnd {
public:
    CFolderListPage(CQuenlixDoc* doc, FolderListPageSetup setup);

    UINT GetDialogID() const override { return m_setup.dialogId; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;
    void GetSelectedFiles(std::vector<std::string>& files) override;
    void ClearSelection() override;

    CMediaListCtrl* List() const { return m_pList; }

private:
    FolderListPageSetup m_setup;
    CMediaListCtrl* m_pList;
};
