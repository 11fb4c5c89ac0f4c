// Folder combo: the chain rebuilt for every chosen place, entries indented by depth, each with
// its place's icon from the desktop's icon theme.
#include "FolderCombo.h"

#include "ThemeIcons.h"

#include <QStyledItemDelegate>

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 10;

// The drop-down draws each entry shifted right by its depth; the closed combo shows the chosen
// entry without indent.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + index.data(kIndentRole).toInt() * kIndentPixels);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kIndentRole).toInt() * kIndentPixels;
        return size;
    }
};

} // namespace

CFolderCombo::CFolderCombo(QWidget* parent, shell::NameSpace* ns)
    : QComboBox(parent), m_ns(ns ? ns : &shell::NameSpace::System()) {
    setIconSize(QSize(16, 16));
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0 || index >= int(m_entries.size()))
            return;
        const shell::Location chosen = m_entries[std::size_t(index)].location;
        Fill(chosen);
        if (onFolderChosen)
            onFolderChosen();
    });
}

void CFolderCombo::SelectFolder(const std::string& path) {
    Fill(shell::Location::FromPath(path, *m_ns));
}

std::string CFolderCombo::CurrentPath() const {
    return m_current.Path(*m_ns);
}

void CFolderCombo::Fill(const shell::Location& chosen) {
    m_filling = true;
    m_current = chosen;
    m_entries = shell::BuildFolderChain(chosen, *m_ns);
    clear();
    int selected = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        addItem(ThemeIcon(LocationIconName(e.location)), QString::fromStdString(e.text));
        setItemData(int(i), e.indent, kIndentRole);
        if (e.selected)
            selected = int(i);
    }
    setCurrentIndex(selected);
    m_filling = false;
}
