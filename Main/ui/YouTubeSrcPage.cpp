// Online video source page: the search on a worker thread, the results list and the paging.
#include "YouTubeSrcPage.h"

#include "MediaListCtrl.h"
#include "SkinArt.h"
#include "ThumbnailPicture.h"
#include "UiStrings.h"

#include "devices/OnlineHttp.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <future>

namespace {

constexpr int kThumbWidth = 64;
constexpr int kThumbHeight = 48;

// The generic title picture (bitmap 342), made once.
std::shared_ptr<const medialist::Picture> GenericPicture() {
    static const std::shared_ptr<const medialist::Picture> picture = PictureFromImage(RenderSkinBitmap(342));
    return picture;
}

// The thumbnail at `url`, or the generic picture when it cannot be fetched or decoded.
std::shared_ptr<const medialist::Picture> FetchThumbnail(const std::string& url, const std::atomic<bool>* cancel) {
    std::string data;
    if (url.empty() || !onlinevideo::HttpGet(url, onlinevideo::kThumbnailCap, "Sarvodan", data, cancel))
        return GenericPicture();
    auto picture = DecodeThumbnail(QByteArray(data.data(), qsizetype(data.size())), kThumbWidth, kThumbHeight);
    return picture ? picture : GenericPicture();
}

} // namespace

CYouTubeSrcPage::CYouTubeSrcPage(CQuenlixDoc* doc, CYouTubeSrcDev* device) : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    m_pLabel = new QLabel(AppText("Buscar:"), this);
    m_pLabel->setGeometry(8, 10, 50, 20);
    m_pText = new QLineEdit(this);
    m_pText->setGeometry(60, 8, 224, 24);
    m_pSearch = new QPushButton(this);
    m_pSearch->setGeometry(290, 6, 30, 28);
    m_pSearch->setIcon(QPixmap::fromImage(RenderSkinBitmap(374)));
    m_pSearch->setToolTip(AppText("Buscar"));
    m_pList = new CMediaListCtrl(this);
    m_pList->setGeometry(8, 40, 312, 368);
    m_pPrevious = new QPushButton(this);
    m_pPrevious->setGeometry(8, 416, 28, 24);
    m_pPrevious->setIcon(QPixmap::fromImage(RenderSkinBitmap(333)));
    m_pNext = new QPushButton(this);
    m_pNext->setGeometry(40, 416, 28, 24);
    m_pNext->setIcon(QPixmap::fromImage(RenderSkinBitmap(332)));
    m_pStatus = new QLabel(AppText("Sin resultados"), this);
    m_pStatus->setGeometry(76, 410, 244, 36);
    m_pStatus->setWordWrap(true);
    AddAnchor(m_pLabel, ANCHOR_LEFT | ANCHOR_TOP);
    AddAnchor(m_pText, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pSearch, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pPrevious, ANCHOR_LEFT | ANCHOR_BOTTOM);
    AddAnchor(m_pNext, ANCHOR_LEFT | ANCHOR_BOTTOM);
    AddAnchor(m_pStatus, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pSearch, &QPushButton::clicked, this, [this] { Search(); });
    QObject::connect(m_pPrevious, &QPushButton::clicked, this, [this] { PreviousPage(); });
    QObject::connect(m_pNext, &QPushButton::clicked, this, [this] { NextPage(); });
    m_pList->onItemOpen = [this](int row) { OpenResultPage(row); };
}

CYouTubeSrcPage::~CYouTubeSrcPage() {
    // Transfers under way end at once; answers posted meanwhile die with the page.
    m_closing.store(true);
    for (auto& worker : m_workers)
        worker.join();
}

void CYouTubeSrcPage::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        Search();
        return;
    }
    CDevicePageWnd::keyPressEvent(e);
}

void CYouTubeSrcPage::Search() {
    if (m_paging.Restart())
        DoSearch();
}

void CYouTubeSrcPage::PreviousPage() {
    if (m_paging.Previous())
        DoSearch();
}

void CYouTubeSrcPage::NextPage() {
    if (m_paging.Next())
        DoSearch();
}

void CYouTubeSrcPage::DoSearch() {
    m_results.clear();
    m_pList->Model().Clear();
    m_pList->SetSelectedRows({});
    m_pList->viewport()->update();
    const std::uint64_t generation = ++m_nGeneration;
    m_nPending = 1;
    const std::string text = m_pText->text().toStdString();
    const int start = m_paging.StartIndex();
    const int perPage = m_paging.ResultsPerPage();
    CYouTubeSrcDev* device = m_pDevice;
    m_workers.emplace_back([this, device, generation, text, start, perPage] {
        auto results = std::make_shared<VideoResultList>();
        const int total = device->SearchVideoFeed(*results, text, start, perPage, &m_closing);
        std::vector<std::string> thumbnails;
        for (const auto& r : *results)
            thumbnails.push_back(r->GetThumbnailURL());
        QMetaObject::invokeMethod(this, [this, generation, total, results] { OnFeed(generation, total, results); },
                                  Qt::QueuedConnection);
        // All thumbnails at once, handed over in feed order.
        std::vector<std::future<std::shared_ptr<const medialist::Picture>>> pictures;
        for (const auto& url : thumbnails)
            pictures.push_back(std::async(std::launch::async, FetchThumbnail, url, &m_closing));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto picture = pictures[i].get();
            QMetaObject::invokeMethod(this, [this, generation, i, picture] { OnThumbnail(generation, i, picture); },
                                      Qt::QueuedConnection);
        }
    });
}

void CYouTubeSrcPage::OnFeed(std::uint64_t generation, int total, std::shared_ptr<VideoResultList> results) {
    if (generation != m_nGeneration)
        return;
    m_paging.SetTotal(total);
    m_results = std::move(*results);
    m_nPending = int(m_results.size());
    m_pStatus->setText(AppText(m_paging.StatusText().c_str()));
    m_pStatus->update();
}

void CYouTubeSrcPage::OnThumbnail(std::uint64_t generation, std::size_t index,
                                  std::shared_ptr<const medialist::Picture> picture) {
    if (generation != m_nGeneration || index >= m_results.size())
        return;
    CVideoSearchResult& result = *m_results[index];
    m_pList->Model().AddImageItem(int(index), result.GetTitle() + "\n" + result.GetDescription(), picture);
    m_pList->viewport()->update();
    --m_nPending;
}

std::vector<CVideoSearchResult*> CYouTubeSrcPage::GetCheckedResults() {
    std::vector<int> rows = m_pList->Model().CheckedRows();
    if (rows.empty() && !m_pList->SelectedRows().empty() && m_pList->askTakeSelected && m_pList->askTakeSelected())
        rows.assign(m_pList->SelectedRows().begin(), m_pList->SelectedRows().end());
    m_pList->UncheckAll();
    std::vector<CVideoSearchResult*> results;
    for (int row : rows)
        if (row >= 0 && std::size_t(row) < m_results.size())
            results.push_back(m_results[std::size_t(row)].get());
    return results;
}

void CYouTubeSrcPage::OpenResultPage(int row) {
    if (row < 0 || std::size_t(row) >= m_results.size())
        return;
    const std::string page = m_results[std::size_t(row)]->GetPageURL();
    if (onlinevideo::IsWebAddress(page))
        QDesktopServices::openUrl(QUrl(QString::fromStdString(page)));
}
