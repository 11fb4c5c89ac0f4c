// The main window: menu bar, toolbar and the view; caption always the application's name.
#pragma once

#include <QMainWindow>

class CQuenlixDoc;
class CQuenlixView;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CQuenlixDoc& doc);
    CQuenlixView* View() const { return m_pView; }

private:
    void ShowTaskList();
    CQuenlixDoc& m_doc;
    CQuenlixView* m_pView;
};
