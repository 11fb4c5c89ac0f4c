// The export dialog and the export command.
#include "ExportMovieDlg.h"

#include "ProgressDlg.h"

#include "core/Automation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace fenmarrow {

CExportMovieDlg::CExportMovieDlg(IDESMapper* mapper, QWidget* parent) : QDialog(parent), mapper_(mapper) {
    setWindowTitle(QStringLiteral("Exportar película"));
    path_ = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("Examinar…"), this);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    types_ = new QComboBox(this);
    long count = 0;
    if (mapper_)
        mapper_->GetFormatCount(&count);
    for (long f = 0; f < count; ++f) {
        core::Bstr description, extension;
        long profiles = 0;
        mapper_->GetFormatInfo(f, &description, &extension, &profiles);
        extensions_.push_back(extension.ToUtf8());
        types_->addItem(QStringLiteral("Archivos de %1 (*.%2)")
                            .arg(QString::fromUtf8(description.ToUtf8().c_str()),
                                 QString::fromUtf8(extension.ToUtf8().c_str())));
    }
    profiles_ = new QComboBox(this);
    profiles_->setObjectName(QStringLiteral("1085"));
    width_ = new QLineEdit(QString::number(request_.width), this);
    width_->setObjectName(QStringLiteral("1087"));
    height_ = new QLineEdit(QString::number(request_.height), this);
    height_->setObjectName(QStringLiteral("1089"));
    fps_ = new QLineEdit(QString::number(request_.fps), this);
    fps_->setObjectName(QStringLiteral("1091"));
    for (QLineEdit* e : {width_, height_, fps_})
        e->setMaximumWidth(70);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Guardar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(path_, 1);
    file->addWidget(browse);
    grid->addWidget(new QLabel(QStringLiteral("Nombre de archivo:"), this), 0, 0);
    grid->addLayout(file, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 1, 0);
    grid->addWidget(types_, 1, 1);
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(height_);
    size->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Tamaño de vídeo:"), this), 2, 0);
    grid->addLayout(size, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Perfil:"), this), 3, 0);
    grid->addWidget(profiles_, 3, 1);
    auto* rate = new QHBoxLayout;
    rate->addWidget(fps_);
    rate->addWidget(new QLabel(QStringLiteral("frames por segundo"), this));
    rate->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Ratio de frames:"), this), 4, 0);
    grid->addLayout(rate, 4, 1);
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(types_, &QComboBox::currentIndexChanged, this, [this](int i) { OnTypeChanged(i); });
    connect(profiles_, &QComboBox::currentIndexChanged, this, [this](int i) { request_.profile = std::max(0, i); });
    OnTypeChanged(0);
    resize(560, sizeHint().height());
}

void CExportMovieDlg::OnTypeChanged(int index) {
    request_.format = std::max(0, index);
    profiles_->clear();
    core::Bstr description, extension;
    long count = 0;
    if (mapper_ && SUCCEEDED(mapper_->GetFormatInfo(request_.format, &description, &extension, &count)))
        for (long p = 0; p < count; ++p) {
            core::Bstr name;
            mapper_->GetProfileName(request_.format, p, &name);
            profiles_->addItem(QString::fromUtf8(name.ToUtf8().c_str()));
        }
    profiles_->setCurrentIndex(0);
    request_.profile = 0;
    // The file name follows the type's extension.
    QString path = path_->text();
    if (!path.isEmpty() && std::size_t(request_.format) < extensions_.size()) {
        const QFileInfo info(path);
        path = info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".") +
               QString::fromUtf8(extensions_[std::size_t(request_.format)].c_str());
        path_->setText(path);
    }
}

void CExportMovieDlg::OnBrowse() {
    const QString ext = std::size_t(request_.format) < extensions_.size()
                            ? QString::fromUtf8(extensions_[std::size_t(request_.format)].c_str())
                            : QStringLiteral("mpeg");
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), path_->text(), types_->currentText(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        path_->setText(QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".") + ext : path);
}

void CExportMovieDlg::accept() {
    refusal_.clear();
    struct Field {
        QLineEdit* edit;
        long lo, hi;
        bool even;
        long* value;
    };
    ExportRequest r = request_;
    for (const Field& f : {Field{width_, kMinExportSize, kMaxExportSize, true, &r.width},
                           Field{height_, kMinExportSize, kMaxExportSize, true, &r.height},
                           Field{fps_, kMinExportFps, kMaxExportFps, false, &r.fps}}) {
        if (!ParseExportValue(f.edit->text().toStdString(), f.lo, f.hi, f.even, f.value, &refusal_)) {
            if (!askOverwrite) // a window only for a user
                QMessageBox::warning(this, QStringLiteral("Fenmarrow"), QString::fromUtf8(refusal_.c_str()));
            f.edit->setFocus();
            f.edit->selectAll();
            return;
        }
    }
    r.path = path_->text().toStdString();
    if (r.path.empty()) {
        refusal_ = "falta el nombre del archivo";
        return;
    }
    if (QFileInfo::exists(path_->text())) {
        const bool replace =
            askOverwrite ? askOverwrite(path_->text())
                         : QMessageBox::question(this, windowTitle(),
                                                 QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?")
                                                     .arg(QFileInfo(path_->text()).fileName()),
                                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (!replace)
            return;
    }
    request_ = r;
    QDialog::accept();
}

bool RunMovieExport(IDESMapper* mapper, ITimeline* timeline, QWidget* parent) {
    CExportMovieDlg dialog(mapper, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CMovieExport movie(mapper, timeline);
    if (!movie.Start(dialog.Request())) {
        QMessageBox::warning(parent, QStringLiteral("Fenmarrow"), QString::fromUtf8(movie.Message().c_str()));
        return false;
    }
    CProgressDlg progress(mapper, parent);
    const int result = progress.DoModal();
    if (result == IDABORT)
        QMessageBox::warning(parent, QStringLiteral("Fenmarrow"),
                             QString::fromUtf8(CannotSaveMessage(dialog.Request().path).c_str()));
    return result == IDOK;
}

} // namespace fenmarrow
