// The transition chooser's window over its choices and pictures.
#include "TransitionsDlg.h"

#include "TransitionPictures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace fenmarrow {
namespace {

// A picture with its magenta key made transparent.
QIcon KeyedIcon(const QImage& picture) {
    QImage icon = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (kTransitionKey & 0xFFFFFF))
                row[x] = 0;
    }
    return QIcon(QPixmap::fromImage(icon));
}

} // namespace

CTransitionsDlg::CTransitionsDlg(ITimelineSource* source, ITimeline* timeline, QWidget* parent)
    : QDialog(parent), chooser_(source), timeline_(timeline) {
    setWindowTitle(QStringLiteral("Explorador de efectos de transiciones"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1062"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kTransitionPictureSize, kTransitionPictureSize));
    list_->setGridSize(QSize(kTransitionPictureSize + 24, kTransitionPictureSize + 32));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const TransitionChoice& c : TransitionChoices())
        list_->addItem(new QListWidgetItem(KeyedIcon(TransitionPicture(c.value)), QString::fromUtf8(c.caption.c_str())));
    if (chooser_.Selected() >= 0)
        list_->setCurrentRow(chooser_.Selected());
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Seleccionar un efecto de transición:"), this));
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(5 * (kTransitionPictureSize + 24) + 60, 3 * (kTransitionPictureSize + 32) + 90);
}

void CTransitionsDlg::accept() {
    const auto selected = list_->selectedItems();
    chooser_.Select(selected.isEmpty() ? -1 : list_->row(selected.front()));
    chooser_.Commit(timeline_.Get());
    QDialog::accept();
}

} // namespace fenmarrow
