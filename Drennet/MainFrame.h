// CMainFrame: the player's frame window: caption "Drennet", no menu bar, the view as its only
// pane, full screen (command 32779, key F11) with the earlier placement restored exactly when
// leaving it, and a minimum size of 480 x 320. Commands go to the view first, then to the frame.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QRect>

class CChildView;

class CMainFrame final : public QMainWindow {
public:
    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 320;

    CMainFrame();

    CChildView* View() const { return m_pView; }
    // Routes a command: the view, then the frame; false when neither handles it.
    bool OnCommand(int id);
    void OnFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }
    // The placement saved on entering full screen.
    QRect SavedPlacement() const { return m_savedGeometry; }

private:
    CChildView* m_pView;
    bool m_bFullScreen = false;
    QRect m_savedGeometry;
    Qt::WindowStates m_savedState;
};
