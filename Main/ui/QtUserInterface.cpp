// Engine user interface over Qt widgets.
#include "QtUserInterface.h"

#include "ErrorDialog.h"
#include "MissingComponentDlg.h"
#include "TaskListDlg.h"
#include "UiStrings.h"

#include "engine/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

void CQtUserInterface::MessageBox(const std::string& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::NoIcon,
                    QString::fromStdString(GetAppName()), AppText(text), QMessageBox::Ok, m_pOwner);
    box.exec();
}

void CQtUserInterface::ShowError(const std::string& text, bool modal) {
    if (modal)
        MessageBox(text, MessageIcon::Error);
    else
        new CErrorDialog(text, m_pOwner);
}

void CQtUserInterface::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUserInterface::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void CQtUserInterface::ShowMissingComponent(const std::string& message, const std::string& link) {
    CMissingComponentDlg dlg(message, link, m_pOwner);
    dlg.exec();
}

void CQtUserInterface::RunTaskList(CQuenlixDoc& doc, bool closingMode) {
    CTaskListDlg dlg(doc, closingMode, m_pOwner);
    dlg.exec();
}

void CQtUserInterface::Post(std::function<void()> call) {
    // Queued to the application object, which lives on the user-interface thread; once the
    // event loop has ended the call is simply never run.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}
