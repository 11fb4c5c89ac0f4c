// The list of pending transfers with the running one's name and progress. Its 100 ms timer serves
// the queue; in the closing mode (the send-to run) it ends by itself once the queue is idle.
#pragma once

#include "TaskListModel.h"

#include <QBasicTimer>
#include <QDialog>

class CQuenlixDoc;
class QLabel;
class QListWidget;
class QProgressBar;

class CTaskListDlg : public QDialog {
public:
    CTaskListDlg(CQuenlixDoc& doc, bool closingMode, QWidget* parent = nullptr);

    // One timer step (public for tests).
    void Tick();
    QListWidget* List() const { return m_pList; }
    QLabel* CurrentTask() const { return m_pCurrent; }
    QProgressBar* Progress() const { return m_pProgress; }
    // "Cancelar tarea(s)": removes the selected pending tasks.
    void CancelSelectedTasks();

protected:
    void timerEvent(QTimerEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    CQuenlixDoc& m_doc;
    bool m_bClosing;
    CTaskListModel m_model;
    QBasicTimer m_timer;
    QListWidget* m_pList;
    QLabel* m_pCurrent;
    QProgressBar* m_pProgress;
};
