// The recording format and recording dialogs.
#include "RecordDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace fenmarrow {
namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.c_str());
}

QDialogButtonBox* Buttons(QDialog* d, const QString& ok, const QString& cancel) {
    auto* b = new QDialogButtonBox(d);
    b->addButton(ok, QDialogButtonBox::AcceptRole);
    b->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}

} // namespace

CFormatDlg::CFormatDlg(RecordFormat format, QWidget* parent) : QDialog(parent), format_(std::move(format)) {
    setWindowTitle(QStringLiteral("Formato de grabación"));
    target_ = new QLineEdit(Q(format_.target), this);
    target_->setObjectName(QStringLiteral("1080"));
    auto* browse = new QPushButton(QStringLiteral("Explorar…"), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, windowTitle(), target_->text(),
                                                          QStringLiteral("Archivos de audio de onda (*.wav)"));
        if (!path.isEmpty())
            target_->setText(path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive) ? path
                                                                                        : path + QStringLiteral(".wav"));
    });
    rate_ = new QLineEdit(QString::number(format_.sampleRate), this);
    rate_->setObjectName(QStringLiteral("1076"));
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("1077"));
    resolution_->addItems({QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32 (IEEE)")});
    resolution_->setCurrentIndex(std::clamp(format_.bits / 8 - 1, 0, 3));
    mono_ = new QRadioButton(QStringLiteral("Grabación mono"), this);
    stereo_ = new QRadioButton(QStringLiteral("Grabación estéreo"), this);
    (format_.channels == 2 ? stereo_ : mono_)->setChecked(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Archivo destino:"), this), 0, 0);
    grid->addWidget(target_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Frecuencia de muestreo:"), this), 1, 0);
    grid->addWidget(rate_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("muestras por segundo"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Resolución:"), this), 2, 0);
    grid->addWidget(resolution_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("bits por muestra"), this), 2, 2);
    grid->addWidget(mono_, 3, 1);
    grid->addWidget(stereo_, 4, 1);
    grid->addWidget(Buttons(this, QStringLiteral("Aceptar"), QStringLiteral("Cancelar")), 5, 0, 1, 3);
    resize(560, sizeHint().height());
}

void CFormatDlg::accept() {
    RecordFormat f = format_;
    f.target = target_->text().toStdString();
    bool ok = false;
    f.sampleRate = rate_->text().toLong(&ok);
    if (!ok)
        f.sampleRate = 0;
    f.bits = short((resolution_->currentIndex() + 1) * 8);
    f.channels = stereo_->isChecked() ? 2 : 1;
    refusal_ = CheckRecordFormat(f);
    if (!refusal_.empty()) {
        if (!quiet)
            QMessageBox::warning(this, QStringLiteral("Fenmarrow"), Q(refusal_));
        return;
    }
    format_ = f;
    QDialog::accept();
}

CRecordDlg::CRecordDlg(IAudioDevice* writer, const RecordFormat& format, QWidget* parent,
                       std::function<HRESULT(IAudioRecorder**)> createRecorder)
    : QDialog(parent), session_(writer, format.sampleRate, format.channels, format.bits, std::move(createRecorder)) {
    setWindowTitle(QStringLiteral("Grabar"));
    setObjectName(QStringLiteral("record"));
    setStyleSheet(QStringLiteral("QDialog#record, QDialog#record QLabel, QDialog#record QRadioButton "
                                 "{ background: #104AA8; color: white; }"));
    auto* record = new QPushButton(QStringLiteral("●"), this);
    record->setObjectName(QStringLiteral("1073"));
    auto* pause = new QPushButton(QStringLiteral("❚❚"), this);
    pause->setObjectName(QStringLiteral("1074"));
    connect(record, &QPushButton::clicked, this, [this] { OnRecord(); });
    connect(pause, &QPushButton::clicked, this, [this] { OnPause(); });
    lines_ = new QComboBox(this);
    lines_->setObjectName(QStringLiteral("1063"));
    std::vector<std::string> names;
    mixer_.GetSourceNames(names);
    for (const std::string& n : names)
        lines_->addItem(Q(n));
    const std::string selected = mixer_.GetSelectedSource();
    for (int i = 0; i < lines_->count(); ++i)
        if (!selected.empty() && lines_->itemText(i).startsWith(Q(selected)))
            lines_->setCurrentIndex(i);
    level_ = new QSlider(Qt::Vertical, this);
    level_->setObjectName(QStringLiteral("1025"));
    level_->setRange(0, 1000);
    for (int i = 0; i < 2; ++i) {
        meters_[i] = new QProgressBar(this);
        meters_[i]->setOrientation(Qt::Vertical);
        meters_[i]->setRange(-100, 0);
        meters_[i]->setValue(-100);
        meters_[i]->setTextVisible(false);
        meters_[i]->setObjectName(i == 0 ? QStringLiteral("1070") : QStringLiteral("1067"));
    }
    position_ = new QLabel(QStringLiteral("00:00:00:000"), this);
    position_->setObjectName(QStringLiteral("1068"));
    auto* buttons = Buttons(this, QStringLiteral("Conservar"), QStringLiteral("Descartar"));
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            keep_ = static_cast<QPushButton*>(b);
    keep_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    auto* transport = new QHBoxLayout;
    transport->addWidget(record);
    transport->addWidget(new QLabel(QStringLiteral("Grabar"), this));
    transport->addWidget(pause);
    transport->addWidget(new QLabel(QStringLiteral("Pausa"), this));
    transport->addStretch();
    grid->addLayout(transport, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Entrada de línea:"), this), 1, 0);
    grid->addWidget(lines_, 1, 1, 1, 3);
    grid->addWidget(meters_[0], 2, 0, Qt::AlignHCenter);
    grid->addWidget(meters_[1], 2, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("0\n\n-20\n\n-40\n\n-60\n\n-100"), this), 2, 2);
    grid->addWidget(level_, 2, 3, Qt::AlignHCenter);
    auto* where = new QHBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("Posición:"), this));
    where->addWidget(position_);
    where->addStretch();
    grid->addLayout(where, 3, 0, 1, 4);
    grid->addWidget(buttons, 4, 0, 1, 4);

    connect(lines_, &QComboBox::currentIndexChanged, this, [this] { OnLineChanged(); });
    connect(level_, &QSlider::valueChanged, this,
            [this](int pos) { mixer_.SetVolume(lines_->currentIndex(), float(pos) / 1000.0f); });
    OnLineChanged();
    session_.Start();
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_.start(CRecordSession::kTimerMs);
}

void CRecordDlg::OnLineChanged() {
    mixer_.SelectSource(lines_->currentText().toStdString());
    float volume = 0;
    if (mixer_.GetVolume(lines_->currentIndex(), &volume)) {
        const QSignalBlocker block(level_);
        level_->setValue(int(std::lround(volume * 1000)));
    }
}

void CRecordDlg::OnRecord() {
    session_.OnRecord();
    keep_->setEnabled(true);
}

void CRecordDlg::OnPause() {
    session_.OnPause();
}

void CRecordDlg::OnTimer() {
    const CRecordSession::Tick t = session_.OnTimer();
    if (t.failed) {
        timer_.stop();
        QMessageBox::warning(this, QStringLiteral("Fenmarrow"),
                             QStringLiteral("Se produjo un error al abrir el dispositivo de grabación"));
        Finish(false);
        QDialog::reject();
        return;
    }
    meters_[0]->setValue(t.meter0);
    meters_[1]->setValue(t.meter1);
    position_->setText(Q(t.elapsed));
}

bool CRecordDlg::Finish(bool keep) {
    timer_.stop();
    if (session_.Finish(keep))
        return true;
    QMessageBox::warning(this, QStringLiteral("Fenmarrow"),
                         QStringLiteral("La grabación no ha terminado a tiempo; se cierra sin esperar más."));
    return false;
}

void CRecordDlg::accept() {
    if (Finish(true))
        QDialog::accept();
    else
        QDialog::reject(); // nothing to keep from a recording that did not end
}

void CRecordDlg::reject() {
    Finish(false);
    QDialog::reject();
}

void RunRecordRequest(ITimeline* timeline, ITimelineTrack* track, LONGLONG cursor, QWidget* parent) {
    CFormatDlg format(DefaultRecordFormat(MusicFolder()), parent);
    if (format.exec() != QDialog::Accepted)
        return;
    RecordWriting writing;
    if (FAILED(CreateRecordWriting(format.Format(), writing)))
        return; // no writer: the request ends without a message
    CRecordDlg record(writing.device.Get(), format.Format(), parent);
    if (record.exec() == QDialog::Accepted)
        InsertRecording(writing.engine.Get(), timeline, track, cursor, format.Format());
}

} // namespace fenmarrow
