// Task list dialog. Each line keeps the task it shows, so cancelling selected lines removes the
// tasks the user saw even when the queue moved on in between.
#include "TaskListDlg.h"

#include "UiStrings.h"

#include "engine/ITask.h"
#include "engine/QuenlixDoc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CTaskListDlg::CTaskListDlg(CQuenlixDoc& doc, bool closingMode, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_bClosing(closingMode) {
    setWindowTitle(AppText("Lista de tareas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(AppText("Tareas pendientes")));
    m_pList = new QListWidget;
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_pList);
    auto* cancelTasks = new QPushButton(AppText("Cancelar tarea(s)"));
    layout->addWidget(cancelTasks, 0, Qt::AlignRight);
    layout->addWidget(new QLabel(AppText("Tarea actual:")));
    m_pCurrent = new QLabel;
    layout->addWidget(m_pCurrent);
    auto* row = new QHBoxLayout;
    m_pProgress = new QProgressBar;
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    auto* cancel = new QPushButton(AppText("Cancelar"));
    row->addWidget(m_pProgress, 1);
    row->addWidget(cancel);
    layout->addLayout(row);
    auto* ok = new QPushButton(AppText("Aceptar"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { m_doc.CancelCurrentTask(); });
    connect(cancelTasks, &QPushButton::clicked, this, [this] { CancelSelectedTasks(); });
    resize(460, 380);
}

void CTaskListDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_timer.isActive())
        m_timer.start(100, this);
}

void CTaskListDlg::timerEvent(QTimerEvent*) {
    Tick();
}

void CTaskListDlg::Tick() {
    std::vector<CTaskLine> lines;
    for (ITask* t : m_doc.QueuedTasks())
        lines.push_back({reinterpret_cast<std::uintptr_t>(t), t->GetDisplayName()});
    if (m_model.Update(lines)) {
        m_pList->clear();
        for (const CTaskLine& l : m_model.Lines())
            m_pList->addItem(QString::fromStdString(l.text));
    }
    bool idle = false;
    std::string text;
    float progress = 0;
    m_doc.ProcessQueue(idle, text, progress);
    if (idle) {
        if (m_bClosing) {
            m_timer.stop();
            accept();
            return;
        }
        m_pProgress->setValue(0);
        m_pCurrent->clear();
        return;
    }
    if (progress < 0) {
        m_pProgress->setRange(0, 0); // unknown duration
    } else {
        m_pProgress->setRange(0, 100);
        m_pProgress->setValue(static_cast<int>(std::min(progress, 1.0f) * 100));
    }
    // The running task's name: the status text's second line.
    const QString status = QString::fromStdString(text);
    m_pCurrent->setText(status.section('\n', 1));
}

void CTaskListDlg::CancelSelectedTasks() {
    std::vector<int> rows;
    for (const QModelIndex& i : m_pList->selectionModel()->selectedRows())
        rows.push_back(i.row());
    for (std::uint64_t key : m_model.KeysAt(rows)) {
        // A key names its task only while that task is still queued.
        for (ITask* t : m_doc.QueuedTasks()) {
            if (reinterpret_cast<std::uintptr_t>(t) == key) {
                m_doc.RemoveQueuedTask(t);
                break;
            }
        }
    }
}
