// The main window: menu bar, toolbar and the view; caption always the application's name.
#pragma once

#include <QMainWindow>

#include <memory>

namespace msg {
class QtMessageTarget;
}

class CQuenlixDoc;
class CQuenlixView;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CQuenlixDoc& doc);
    ~CMainFrame() override;
    CQuenlixView* View() const { return m_pView; }
    // Seconds shown before the power-off is requested.
    static constexpr int kPowerOffCountdown = 30;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowTaskList();
    // With transfers running, asks whether to close; true to close.
    bool AskClose();
    CQuenlixDoc& m_doc;
    CQuenlixView* m_pView;
    // Receives the device arrivals and removals of the block devices.
    std::unique_ptr<msg::QtMessageTarget> m_pMessages;
};
