// The progress dialog's window: label, bar, Cancel and the 100 ms timer.
#include "ProgressDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fenmarrow {

CProgressDlg::CProgressDlg(IAudioTask* task, QWidget* parent) : QDialog(parent), work_(task) {
    Build();
}

CProgressDlg::CProgressDlg(IDESMapper* mapper, QWidget* parent) : QDialog(parent), work_(mapper) {
    Build();
}

CProgressDlg::CProgressDlg(IGraphBuilder* graph, ITimeGrabber* grabber, QWidget* parent)
    : QDialog(parent), work_(graph, grabber) {
    Build();
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::Build() {
    setWindowTitle(QStringLiteral("Espere"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Plain text: an "&" in a task's name is shown as it stands, never as a mnemonic.
    label_ = new QLabel(QStringLiteral("-"), this);
    label_->setObjectName(QStringLiteral("label-1048"));
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress-1047"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("button-2"));
    connect(buttons, &QDialogButtonBox::rejected, this, &CProgressDlg::reject);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    timer_ = new QTimer(this);
    timer_->setInterval(kTimerMs);
    connect(timer_, &QTimer::timeout, this, [this] { OnTick(); });
}

void CProgressDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opened_)
        return;
    opened_ = true;
    label_->setText(QString::fromStdString(work_.Open()));
    timer_->start();
}

int CProgressDlg::DoModal() {
    return exec();
}

void CProgressDlg::ShowPercent() {
    const int p = work_.Percent();
    if (p < 0) {
        bar_->setRange(0, 0); // indeterminate: the bar runs without a value
    } else {
        bar_->setRange(0, 100);
        bar_->setValue(p);
    }
}

void CProgressDlg::OnTick() {
    const ProgressState state = work_.Tick();
    ShowPercent();
    if (state == ProgressState::Running)
        return;
    timer_->stop();
    done(state == ProgressState::Finished ? IDOK : state == ProgressState::Failed ? IDABORT : IDCANCEL);
}

void CProgressDlg::reject() {
    timer_->stop();
    work_.Cancel();
    done(work_.State() == ProgressState::Failed ? IDABORT : IDCANCEL);
}

} // namespace fenmarrow
