// The online video source's page: "Buscar:" with the search box and button over the results
// (a 64 x 48 thumbnail and title and description each), the previous and next page buttons and
// the status line. The feed and the thumbnails are fetched on a worker thread (the thumbnails at
// the same time) and posted to the page in feed order, so a slow server never holds up the
// window; a later search makes the answers of an earlier one stale, and closing the page ends
// the transfers still under way. A double click opens the
// result's watch page in the browser.
#pragma once

#include "DevicePageWnd.h"

#include "devices/OnlineSearchPaging.h"
#include "devices/YouTubeSrcDev.h"

#include "medialist/Picture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class CMediaListCtrl;

class CYouTubeSrcPage : public CDevicePageWnd, public IVideoResultChecks {
public:
    CYouTubeSrcPage(CQuenlixDoc* doc, CYouTubeSrcDev* device);
    ~CYouTubeSrcPage() override;

    UINT GetDialogID() const override { return 357; }
    std::vector<CVideoSearchResult*> GetCheckedResults() override;

    // The search button and Enter: from result 1.
    void Search();
    void PreviousPage();
    void NextPage();

    // True while a search's feed or thumbnails are still on their way (tests, screenshots).
    bool Busy() const { return m_nPending > 0; }
    const COnlineSearchPaging& Paging() const { return m_paging; }
    CMediaListCtrl* List() const { return m_pList; }
    QLineEdit* SearchBox() const { return m_pText; }
    QLabel* Status() const { return m_pStatus; }

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    void DoSearch();
    void OnFeed(std::uint64_t generation, int total, std::shared_ptr<VideoResultList> results);
    void OnThumbnail(std::uint64_t generation, std::size_t index, std::shared_ptr<const medialist::Picture> picture);
    void OpenResultPage(int row);

    CYouTubeSrcDev* m_pDevice;
    QLabel* m_pLabel;
    QLineEdit* m_pText;
    QPushButton* m_pSearch;
    CMediaListCtrl* m_pList;
    QPushButton* m_pPrevious;
    QPushButton* m_pNext;
    QLabel* m_pStatus;

    VideoResultList m_results;
    COnlineSearchPaging m_paging;
    std::uint64_t m_nGeneration = 0;
    int m_nPending = 0;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_closing{false}; // ends the workers' transfers when the page goes
};
