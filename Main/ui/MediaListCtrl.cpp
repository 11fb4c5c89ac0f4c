// The media list widget: drawing, mouse and keys over the model, and the worker's results
// taken from the mailbox on the list's thread.
#include "MediaListCtrl.h"

#include "AlphaBitmap.h"
#include "MlcEdit.h"
#include "PropertiesDlg.h"

#include "medialist/MediaCommands.h"
#include "medialist/MediaProperties.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <chrono>
#include <map>
#include <thread>

using namespace medialist;

namespace {

// The list's skins, check boxes and generic pictures, loaded once.
const CAlphaBitmap& Art(int id) {
    static std::map<int, CAlphaBitmap> art;
    CAlphaBitmap& b = art[id];
    if (b.IsEmpty())
        b.LoadFromResource(id);
    return b;
}

const CAlphaBitmap& Generic(int kind) {
    return Art(kind == MEDIAROW_FOLDER ? 341 : kind == MEDIAROW_AUDIO ? 351 : 342);
}

QImage ToImage(const Picture& p) {
    QImage img(p.bgra.data(), p.width, p.height, p.width * 4, QImage::Format_ARGB32);
    return img.copy();
}

QStringList Lines(const std::string& caption) {
    return QString::fromStdString(caption).split(QLatin1Char('\n'));
}

// The column headings over the rows.
class HeaderStrip : public QWidget {
public:
    explicit HeaderStrip(CMediaListCtrl* list) : QWidget(list), m_list(list) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 239, 244));
        p.setPen(QColor(180, 186, 196));
        p.drawLine(0, height() - 1, width(), height() - 1);
        int x = 0;
        auto cell = [&](int w, const QString& text, Qt::Alignment align) {
            p.setPen(Qt::black);
            p.drawText(QRect(x + 4, 0, w - 8, height()), int(align | Qt::AlignVCenter), text);
            x += w;
            p.setPen(QColor(180, 186, 196));
            p.drawLine(x - 1, 3, x - 1, height() - 4);
        };
        if (m_list->Options().checkBoxes)
            cell(CMediaListCtrl::kCheckWidth, QStringLiteral("Todo"), Qt::AlignHCenter);
        cell(CMediaListCtrl::kPictureWidth, QStringLiteral("Miniatura"), Qt::AlignHCenter);
        cell(width() - x, QStringLiteral("Nombre"), Qt::AlignLeft);
    }
    void mousePressEvent(QMouseEvent* e) override { m_list->OnHeaderClick(int(e->position().x())); }

private:
    CMediaListCtrl* m_list;
};

} // namespace

CMediaListCtrl::CMediaListCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), m_target(this, [this](const MSG& m) {
          if (m.message == WM_MEDIAINFO_READY)
              DrainResults();
      }) {
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(kRowHeight / 3);
    m_pHeader = new HeaderStrip(this);
    m_pEdit = new CMLCEdit(viewport());
    m_pEdit->onReturn = [this] { EndRename(); };
    m_pEdit->onEscape = [this] { CancelRename(); };
    askDelete = [this] {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("¿Seguro que desea eliminar los elementos seleccionados?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    onRenameFailed = [this](RenameOutcome outcome, const std::string& detail) {
        QString text = outcome == RenameOutcome::InvalidName
                           ? QStringLiteral("El nombre no es válido.")
                           : outcome == RenameOutcome::AlreadyExists
                                 ? QStringLiteral("Ya existe un archivo con ese nombre.")
                                 : QStringLiteral("No se ha podido cambiar el nombre del archivo.");
        if (!detail.empty())
            text += QLatin1Char('\n') + QString::fromStdString(detail);
        QMessageBox::warning(this, windowTitle(), text);
    };
    setViewportMargins(0, kHeaderHeight, 0, 0);
    askTakeSelected = [this] {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("Ninguno de los vídeos de origen está marcado para transferir. "
                                                    "¿Desea transferir los vídeos seleccionados?"),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

CMediaListCtrl::~CMediaListCtrl() {
    m_worker.Stop();
}

void CMediaListCtrl::ShowFolder(const std::string& folder) {
    // Any listing ends a rename that was under way.
    m_pEdit->hide();
    m_worker.Stop();
    // Results still in the old box belong to the old listing; a new box leaves them behind.
    m_mailbox.reset();
    m_pendingInfo = 0;
    m_model.ShowFolder(folder);
    m_selected.clear();
    m_focused = m_model.Rows().empty() ? -1 : 0;
    if (m_focused == 0)
        m_selected.insert(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
    StartWorker();
}

void CMediaListCtrl::StartWorker() {
    std::vector<MediaInfoRequest> rows = m_model.InfoRequests();
    m_pendingInfo = int(rows.size());
    if (rows.empty())
        return;
    m_mailbox = std::make_shared<MediaInfoMailbox>(m_target.Handle());
    m_worker.Start(m_model.Generation(), std::move(rows), MediaInfoMailbox::SinkFor(m_mailbox));
}

void CMediaListCtrl::DrainResults() {
    if (!m_mailbox)
        return;
    const std::vector<MediaInfoResult> results = m_mailbox->Take();
    for (const auto& r : results)
        if (m_model.ApplyInfo(r) >= 0)
            --m_pendingInfo;
    if (!results.empty())
        viewport()->update();
}

bool CMediaListCtrl::WaitForInformation(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents();
        DrainResults();
        if (m_pendingInfo <= 0)
            return true;
        if (!m_worker.Running()) {
            // The last results may still be on their way.
            QCoreApplication::processEvents();
            DrainResults();
            return m_pendingInfo <= 0;
        }
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CMediaListCtrl::GoUpOneFolder() {
    m_model.GoUpOneFolder();
    ShowFolder(m_model.Folder());
    if (onFolderChanged)
        onFolderChanged();
}

void CMediaListCtrl::GetSelectedFiles(std::vector<std::string>& files) {
    std::vector<std::string> checked = m_model.CheckedPaths();
    if (checked.empty() && askTakeSelected && !m_selected.empty() && askTakeSelected()) {
        for (int row : m_selected) {
            const MediaRow& r = m_model.Rows()[std::size_t(row)];
            if (r.kind == MEDIAROW_VIDEO || r.kind == MEDIAROW_AUDIO)
                checked.push_back(r.path);
        }
    }
    files.insert(files.end(), checked.begin(), checked.end());
}

void CMediaListCtrl::UncheckAll() {
    m_model.UncheckAll();
    viewport()->update();
}

void CMediaListCtrl::SetSelectedRows(const std::set<int>& rows) {
    m_selected.clear();
    for (int r : rows)
        if (r >= 0 && r < int(m_model.Rows().size()))
            m_selected.insert(r);
    m_focused = m_selected.empty() ? -1 : *m_selected.begin();
    viewport()->update();
}

int CMediaListCtrl::RowAt(const QPoint& pos) const {
    const int row = (pos.y() + verticalScrollBar()->value()) / kRowHeight;
    return pos.y() >= 0 && row < int(m_model.Rows().size()) ? row : -1;
}

QRect CMediaListCtrl::CheckCell(int row) const {
    if (!m_model.options.checkBoxes)
        return {};
    return QRect(0, row * kRowHeight - verticalScrollBar()->value(), kCheckWidth, kRowHeight - 1);
}

int CMediaListCtrl::ContentWidth() const {
    return viewport()->width();
}

void CMediaListCtrl::UpdateScrollRange() {
    const int total = int(m_model.Rows().size()) * kRowHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

std::string CMediaListCtrl::GetFocusedMediaFile() const {
    if (m_model.ItemMode() || m_focused < 0 || m_focused >= int(m_model.Rows().size()))
        return {};
    const MediaRow& r = m_model.Rows()[std::size_t(m_focused)];
    return r.kind == MEDIAROW_VIDEO || r.kind == MEDIAROW_AUDIO ? r.path : std::string();
}

bool CMediaListCtrl::BeginRename() {
    if (m_selected.empty())
        return false;
    const int row = *m_selected.begin();
    // The worker stops while the name is typed and starts again with the new listing.
    m_worker.Stop();
    if (!m_model.BeginRename(row)) {
        StartWorker();
        return false;
    }
    const int checkW = m_model.options.checkBoxes ? kCheckWidth : 0;
    const int top = row * kRowHeight - verticalScrollBar()->value();
    m_pEdit->setGeometry(checkW + kPictureWidth + 2, top + 2, viewport()->width() - checkW - kPictureWidth - 4, 22);
    m_pEdit->setText(QString::fromStdString(EditableName(m_model.RenamePath())));
    m_pEdit->selectAll();
    m_pEdit->show();
    m_pEdit->setFocus();
    return true;
}

void CMediaListCtrl::EndRename() {
    if (!m_model.Renaming()) {
        m_pEdit->hide();
        return;
    }
    const std::string name = m_pEdit->text().toStdString();
    m_pEdit->hide();
    std::string detail;
    const RenameOutcome outcome = m_model.EndRename(name, &detail);
    setFocus();
    if (outcome == RenameOutcome::Renamed) {
        ShowFolder(m_model.Folder());
        if (onFilesChanged)
            onFilesChanged();
        return;
    }
    StartWorker();
    if (outcome != RenameOutcome::Unchanged && onRenameFailed)
        onRenameFailed(outcome, detail);
}

void CMediaListCtrl::CancelRename() {
    m_model.CancelRename();
    m_pEdit->hide();
    setFocus();
    StartWorker();
    viewport()->update();
}

void CMediaListCtrl::DeleteSelected() {
    if (m_model.ItemMode() || m_selected.empty() || !askDelete || !askDelete())
        return;
    m_worker.Stop();
    DeleteMediaFiles(m_model, std::vector<int>(m_selected.begin(), m_selected.end()));
    ShowFolder(m_model.Folder());
    if (onFilesChanged)
        onFilesChanged();
}

void CMediaListCtrl::ShowProperties() {
    if (m_model.ItemMode() || m_selected.empty())
        return;
    const MediaRow& r = m_model.Rows()[std::size_t(*m_selected.begin())];
    CPropertiesDlg dlg(this);
    for (const auto& [name, value] : ReadMediaProperties(r.path, r.kind == MEDIAROW_FOLDER, r.mtime))
        dlg.SetProperty(name, value);
    dlg.exec();
}

void CMediaListCtrl::Play() {
    const std::string path = GetFocusedMediaFile();
    if (!path.empty())
        OpenWithCompanion(kPlayerProgram, path);
}

void CMediaListCtrl::OpenInEditor() {
    const std::string path = GetFocusedMediaFile();
    if (!path.empty())
        OpenWithCompanion(kEditorProgram, path);
}

void CMediaListCtrl::ShowContextMenu(const QPoint& globalPos) {
    if (m_model.ItemMode()) {
        if (onItemContextMenu)
            onItemContextMenu(globalPos);
        return;
    }
    const bool file = !GetFocusedMediaFile().empty();
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Reproducir..."), this, [this] { Play(); })->setEnabled(file);
    menu.addAction(QStringLiteral("Abrir en Fenmarrow..."), this, [this] { OpenInEditor(); })->setEnabled(file);
    menu.addAction(QStringLiteral("&Cambiar nombre..."), this, [this] { BeginRename(); })->setEnabled(file);
    menu.addAction(QStringLiteral("&Eliminar..."), this, [this] { DeleteSelected(); })->setEnabled(file);
    menu.addAction(QStringLiteral("Mostrar &propiedades..."), this, [this] { ShowProperties(); })
        ->setEnabled(!m_selected.empty());
    menu.exec(globalPos);
}

void CMediaListCtrl::contextMenuEvent(QContextMenuEvent* e) {
    ShowContextMenu(e->globalPos());
}

void CMediaListCtrl::OnHeaderClick(int x) {
    if (m_model.options.checkBoxes && x >= 0 && x < kCheckWidth) {
        m_model.ToggleAllChecks();
        viewport()->update();
    }
}

void CMediaListCtrl::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const QRect area = viewport()->geometry();
    m_pHeader->setGeometry(area.left(), area.top() - kHeaderHeight, area.width(), kHeaderHeight);
    UpdateScrollRange();
}

void CMediaListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);
    const int scroll = verticalScrollBar()->value();
    const int checkW = m_model.options.checkBoxes ? kCheckWidth : 0;
    const auto& rows = m_model.Rows();
    const int first = scroll / kRowHeight;
    for (int i = first; i < int(rows.size()); ++i) {
        const int top = i * kRowHeight - scroll;
        if (top > viewport()->height())
            break;
        const MediaRow& row = rows[std::size_t(i)];
        const QRect rowRect(0, top, ContentWidth(), kRowHeight - 1);
        if (m_selected.count(i))
            Art(hasFocus() ? 343 : 344)
                .DrawSkin(2, p, ui::Rect{rowRect.left(), rowRect.top(), rowRect.right() + 1, rowRect.bottom() + 1});
        // Check box, centred in its cell.
        if (checkW && row.kind != MEDIAROW_FOLDER) {
            const CAlphaBitmap& box = Art(row.checked ? 366 : 365);
            box.Draw((checkW - box.Width()) / 2, top + (kRowHeight - box.Height()) / 2, p);
        }
        // Picture, at its own size, centred at the top of its cell.
        const QRect pic(checkW + 6, top + 6, kPictureWidth - 12, kRowHeight - 12);
        if (row.picture) {
            QImage img = ToImage(*row.picture);
            if (img.width() > pic.width() || img.height() > pic.height())
                img = img.scaled(pic.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(pic.left() + (pic.width() - img.width()) / 2, pic.top(), img);
        } else {
            const CAlphaBitmap& g = Generic(row.kind);
            if (!g.IsEmpty()) {
                QImage img = g.Image().scaled(std::min(48, pic.width()), std::min(48, pic.height()),
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawImage(pic.left() + (pic.width() - img.width()) / 2, pic.top(), img);
            }
        }
        // Caption: the name in bold, then label and value lines on one tab stop.
        const QRect text(checkW + kPictureWidth + 6, top + 2, ContentWidth() - checkW - kPictureWidth - 12,
                         kRowHeight - 4);
        const QStringList lines = Lines(row.caption);
        p.setPen(Qt::black);
        p.setFont(bold);
        p.drawText(text.left(), text.top() + bfm.ascent(), lines.value(0));
        p.setFont(font());
        int stop = 0;
        for (int l = 1; l < lines.size(); ++l) {
            const int tab = lines[l].indexOf(QLatin1Char('\t'));
            if (tab > 0)
                stop = std::max(stop, fm.horizontalAdvance(lines[l].left(tab)) + 14);
        }
        for (int l = 1; l < lines.size(); ++l) {
            const int y = text.top() + bfm.height() * l + fm.ascent();
            const int tab = lines[l].indexOf(QLatin1Char('\t'));
            if (tab >= 0) {
                p.drawText(text.left(), y, lines[l].left(tab));
                p.drawText(text.left() + stop, y, lines[l].mid(tab + 1));
            } else {
                p.drawText(text.left(), y, lines[l]);
            }
        }
        // Dotted separator on the row's last line.
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        p.drawLine(6, top + kRowHeight - 1, ContentWidth() - 6, top + kRowHeight - 1);
    }
}

void CMediaListCtrl::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const int row = RowAt(e->position().toPoint());
    if (row >= 0) {
        if (e->modifiers() & Qt::ControlModifier) {
            if (!m_selected.erase(row))
                m_selected.insert(row);
        } else {
            m_selected = {row};
        }
        m_focused = row;
        if (CheckCell(row).contains(e->position().toPoint()) && m_model.Rows()[std::size_t(row)].kind != MEDIAROW_FOLDER)
            m_model.SetChecked(row, !m_model.Rows()[std::size_t(row)].checked);
        viewport()->update();
    }
    if (onClick)
        onClick();
}

void CMediaListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
    const int row = RowAt(e->position().toPoint());
    if (row < 0)
        return;
    const MediaRow& r = m_model.Rows()[std::size_t(row)];
    if (r.kind == MEDIAROW_FOLDER) {
        const std::string path = r.path;
        ShowFolder(path);
        if (onFolderChanged)
            onFolderChanged();
    } else if (r.kind == MEDIAROW_PAGE || m_model.ItemMode()) {
        if (onItemOpen)
            onItemOpen(row);
    } else {
        m_focused = row;
        Play();
    }
}

void CMediaListCtrl::keyPressEvent(QKeyEvent* e) {
    const int count = int(m_model.Rows().size());
    if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && count > 0) {
        int row = std::clamp(m_focused + (e->key() == Qt::Key_Down ? 1 : -1), 0, count - 1);
        m_selected = {row};
        m_focused = row;
        verticalScrollBar()->setValue(std::clamp(verticalScrollBar()->value(), (row + 1) * kRowHeight - viewport()->height(),
                                                 row * kRowHeight));
        viewport()->update();
        return;
    }
    if (e->key() == Qt::Key_F2 && !GetFocusedMediaFile().empty()) {
        BeginRename();
        return;
    }
    if (e->key() == Qt::Key_Delete && !GetFocusedMediaFile().empty()) {
        DeleteSelected();
        return;
    }
    if (e->key() == Qt::Key_Menu) {
        ShowContextMenu(viewport()->mapToGlobal(QPoint(20, std::max(0, m_focused) * kRowHeight)));
        return;
    }
    if (e->key() == Qt::Key_Space && m_focused >= 0 && m_model.Rows()[std::size_t(m_focused)].kind != MEDIAROW_FOLDER) {
        m_model.SetChecked(m_focused, !m_model.Rows()[std::size_t(m_focused)].checked);
        viewport()->update();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}
