// Slide show preview dialog.
#include "SlideShowDlg.h"

#include "SkinArt.h"
#include "UiStrings.h"
#include "VideoSurfaceWidget.h"

#include "mediagraph/VideoSurface.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr long kChildWindowStyle = 0x40000000; // a child of its owner
} // namespace

CSlideShowDlg::CSlideShowDlg(QWidget* parent, IGraphBuilder* graph) : QDialog(parent), m_pGraph(graph) {
    setWindowTitle(AppText("Vista previa de la presentación"));
    m_pVideo = new CVideoSurfaceWidget(this);
    m_pVideo->setFixedSize(360, 288); // half the show's 720 x 576
    m_pStop = new QPushButton(AppText("Detener"), this);
    m_pStop->setIcon(QPixmap::fromImage(RenderSkinBitmap(390)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pStop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pVideo);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(m_pStop, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

CSlideShowDlg::~CSlideShowDlg() {
    StopGraph();
}

void CSlideShowDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bStarted) {
        m_bStarted = true;
        Start();
    }
}

void CSlideShowDlg::Start() {
    m_pWindow = mg::FindVideoWindow(m_pGraph.Get());
    if (m_pWindow) {
        m_pWindow->put_Owner(m_pVideo->Handle());
        m_pWindow->put_WindowStyle(kChildWindowStyle);
        m_pWindow->SetWindowPosition(0, 0, m_pVideo->width(), m_pVideo->height());
    }
    auto control = ComPtr<IUnknown>(m_pGraph).As<IMediaControl>();
    m_bPlaying = m_pWindow && control && SUCCEEDED(control->Run());
}

void CSlideShowDlg::StopGraph() {
    if (m_pGraph)
        if (auto control = ComPtr<IUnknown>(m_pGraph).As<IMediaControl>())
            control->Stop();
    // The renderer no longer draws into the area once the dialog is gone.
    if (m_pWindow)
        m_pWindow->put_Owner(0);
    m_pWindow = nullptr;
    m_bPlaying = false;
}

void CSlideShowDlg::done(int result) {
    StopGraph();
    QDialog::done(result);
}
