// Slide show source page: the slide list, adding pictures, the audio file, the slides'
// properties and the preview.
#include "SlideShowSrcPage.h"

#include "MediaListCtrl.h"
#include "SkinArt.h"
#include "SlidePropertiesDlg.h"
#include "SlideShowDlg.h"
#include "ThumbnailPicture.h"
#include "UiStrings.h"

#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int kThumbWidth = 64;
constexpr int kThumbHeight = 48;

const char* const kPictureFilter = "Todos los archivos compatibles (*.bmp *.jpg *.png);;"
                                   "Archivos de mapa de bits (*.bmp);;Archivos JPEG (*.jpg);;"
                                   "Archivos PNG (*.png);;Todos los archivos (*)";
const char* const kAudioFilter = "Todos los archivos compatibles (*.wav *.mp3 *.aac *.mp4 *.m4a);;"
                                 "Archivos de audio de onda (*.wav);;Archivos de audio MP3 (*.mp3);;"
                                 "Archivos de audio AAC (*.aac);;Archivos de audio MPEG4 (*.mp4 *.m4a);;"
                                 "Todos los archivos (*)";

// A picture that cannot be read shows black.
std::shared_ptr<const medialist::Picture> BlackPicture() {
    static const std::shared_ptr<const medialist::Picture> picture = [] {
        QImage black(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
        black.fill(Qt::black);
        return PictureFromImage(black);
    }();
    return picture;
}

} // namespace

CSlideShowSrcPage::CSlideShowSrcPage(CQuenlixDoc* doc, CSlideShowSrcDev* device)
    : CDevicePageWnd(doc), m_pDevice(device) {
    resize(328, 448);
    m_pHeading = new QLabel(AppText("Lista de fotos en la presentación"), this);
    m_pHeading->setGeometry(8, 10, 270, 18);
    m_pPreview = new QPushButton(this);
    m_pPreview->setGeometry(290, 4, 30, 28);
    m_pPreview->setIcon(QPixmap::fromImage(RenderSkinBitmap(389)));
    m_pPreview->setToolTip(AppText("Vista previa de la presentación"));
    m_pList = new CMediaListCtrl(this);
    m_pList->Options().checkBoxes = false;
    m_pList->setGeometry(8, 36, 312, 332);
    m_pAdd = new QPushButton(AppText("Añadir foto..."), this);
    m_pAdd->setIcon(QPixmap::fromImage(RenderSkinBitmap(388)));
    m_pAdd->setGeometry(196, 374, 124, 26);
    m_pAudioLabel = new QLabel(AppText("Archivo de audio:"), this);
    m_pAudioLabel->setGeometry(8, 404, 312, 16);
    m_pAudio = new QLineEdit(this);
    m_pAudio->setReadOnly(true);
    m_pAudio->setGeometry(8, 420, 276, 24);
    m_pChooseAudio = new QPushButton(this);
    m_pChooseAudio->setIcon(QPixmap::fromImage(RenderSkinBitmap(388)));
    m_pChooseAudio->setToolTip(AppText("Elegir el archivo de audio"));
    m_pChooseAudio->setGeometry(290, 418, 30, 28);
    AddAnchor(m_pHeading, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pPreview, ANCHOR_TOP | ANCHOR_RIGHT);
    AddAnchor(m_pList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pAdd, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pAudioLabel, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pAudio, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    AddAnchor(m_pChooseAudio, ANCHOR_RIGHT | ANCHOR_BOTTOM);

    QObject::connect(m_pAdd, &QPushButton::clicked, this, [this] { AddPicture(); });
    QObject::connect(m_pChooseAudio, &QPushButton::clicked, this, [this] { ChooseAudio(); });
    QObject::connect(m_pPreview, &QPushButton::clicked, this, [this] { ShowPreview(); });
    m_pList->onItemOpen = [this](int) { ShowSlideProperties(); };
    m_pList->onItemContextMenu = [this](const QPoint& at) { ShowContextMenu(at); };
    m_pList->installEventFilter(this);
    chooseFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    runDialog = [](CSlidePropertiesDlg& dlg) { return dlg.exec(); };
    runPreview = [](CSlideShowDlg& dlg) { return dlg.exec(); };
    m_pDevice->SetPreviewDialog([this](IGraphBuilder* graph) {
        CSlideShowDlg dlg(this, graph);
        runPreview(dlg);
    });
}

CSlideShowSrcPage::~CSlideShowSrcPage() {
    m_pDevice->SetPreviewDialog(nullptr);
}

void CSlideShowSrcPage::ShowPreview() {
    m_pDevice->ShowPreview();
}

std::string CSlideShowSrcPage::SlideCaption(const CSlideInfo& slide) {
    const std::size_t slash = slide.path.find_last_of('/');
    const std::string name = slash == std::string::npos ? slide.path : slide.path.substr(slash + 1);
    return name + "\nDuración:\t" + slideshow::WriteDuration(slide.duration) + " segundos";
}

void CSlideShowSrcPage::RefreshSlides() {
    m_pAudio->setText(QString::fromStdString(m_pDevice->GetAudioPath()));
    m_pList->Model().Clear();
    const auto& slides = m_pDevice->GetSlides();
    for (std::size_t i = 0; i < slides.size(); ++i) {
        auto picture = DecodeThumbnailFile(QString::fromStdString(slides[i].path), kThumbWidth, kThumbHeight);
        m_pList->Model().AddImageItem(int(i), SlideCaption(slides[i]), picture ? picture : BlackPicture());
    }
    m_pList->SetSelectedRows({});
    m_pList->viewport()->update();
}

void CSlideShowSrcPage::AddPicture() {
    const QString path = chooseFile(AppText("Añadir foto"), AppText(kPictureFilter));
    if (path.isEmpty())
        return;
    const auto& selected = m_pList->SelectedRows();
    m_pDevice->InsertSlide(selected.empty() ? -1 : *selected.begin(), CSlideInfo{path.toStdString(), 5.0f});
    RefreshSlides();
}

void CSlideShowSrcPage::ChooseAudio() {
    const QString path = chooseFile(AppText("Archivo de audio"), AppText(kAudioFilter));
    if (path.isEmpty())
        return;
    m_pDevice->SetAudioPath(path.toStdString());
    RefreshSlides();
}

void CSlideShowSrcPage::DeleteSelectedSlides() {
    if (m_pList->SelectedRows().empty())
        return;
    m_pDevice->DeleteSlides(m_pList->SelectedRows());
    RefreshSlides();
}

void CSlideShowSrcPage::ShowSlideProperties() {
    const auto& selected = m_pList->SelectedRows();
    if (selected.empty() || std::size_t(*selected.begin()) >= m_pDevice->GetSlides().size())
        return;
    {
        CSlidePropertiesDlg dlg(this, &m_pDevice->GetSlides()[std::size_t(*selected.begin())]);
        runDialog(dlg);
    }
    RefreshSlides();
}

bool CSlideShowSrcPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedSlides();
        return true;
    }
    return CDevicePageWnd::eventFilter(watched, event);
}

void CSlideShowSrcPage::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    const bool any = !m_pList->SelectedRows().empty();
    QAction* show = menu.addAction(AppText("Mostrar &propiedades..."), this, [this] { ShowSlideProperties(); });
    show->setEnabled(any);
    menu.addAction(AppText("&Eliminar"), this, [this] { DeleteSelectedSlides(); })->setEnabled(any);
    menu.setDefaultAction(show);
    menu.exec(globalPos);
}
