// The player's frame window.
#include "MainFrame.h"

#include "ChildView.h"
#include "Strings.h"

#include <QShortcut>

using namespace drennet;

CMainFrame::CMainFrame() {
    setWindowTitle(LoadString(IDS_CAPTION));
    setMinimumSize(kMinWidth, kMinHeight);
    m_pView = new CChildView(this);
    setCentralWidget(m_pView);
    m_pView->SetCommandTarget([this](int id) { OnCommand(id); });
    m_pView->SetCloseRequest([this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setContext(Qt::ApplicationShortcut);
    connect(f11, &QShortcut::activated, this, [this] { OnCommand(ID_FULL_SCREEN); });
    m_pView->setFocus();
}

bool CMainFrame::OnCommand(int id) {
    if (m_pView->OnCommand(id))
        return true;
    if (id == ID_FULL_SCREEN) {
        OnFullScreen();
        return true;
    }
    return false;
}

void CMainFrame::OnFullScreen() {
    if (!m_bFullScreen) {
        // The placement as it is (normal, or maximised with its normal rectangle), restored on leaving.
        m_savedState = windowState();
        m_savedGeometry = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) ? normalGeometry() : geometry();
        m_bFullScreen = true;
        setWindowState((windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized)) | Qt::WindowFullScreen);
        show();
    } else {
        m_bFullScreen = false;
        setWindowState(m_savedState & ~Qt::WindowFullScreen);
        if (!(m_savedState & (Qt::WindowMaximized | Qt::WindowMinimized)))
            setGeometry(m_savedGeometry);
        show();
    }
    m_pView->UpdateVideoLayout();
}
