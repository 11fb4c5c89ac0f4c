// The menu designer dialog.
#include "MenuDesignerDlg.h"

#include "TemplateNames.h"

#include "core/Stream.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <filesystem>

namespace {

const char* const kStyles[] = {"Normal", "Negrita", "Cursiva", "Negrita cursiva"};
const int kSizes[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue())); }

// Paints the preview picture stretched over the whole frame.
class PreviewFrame : public QWidget {
public:
    PreviewFrame(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
        setMinimumSize(288, 230);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (!m_picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), m_picture);
        }
    }

private:
    const QImage& m_picture;
};

QComboBox* StyleCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (const char* s : kStyles)
        combo->addItem(QString::fromUtf8(s));
    return combo;
}

QComboBox* SizeCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (int s : kSizes)
        combo->addItem(QString::number(s));
    return combo;
}

// A decimal integer; text that is not one gives 0.
int SizeOf(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

CMenuDesignerDlg::CMenuDesignerDlg(IDiscMenu* menuInterface, const menu::MenuTemplate* design, QWidget* parent)
    : QDialog(parent), m_pMenu(menuInterface), m_strFolder(menu::UserTemplateFolder()) {
    if (design)
        m_template = *design;
    else
        menu::LoadFactoryPreset(m_template, 0);
    setWindowTitle(QString::fromUtf8("Diseñador de menús"));
    showStop = [this](const std::string& text) { QMessageBox::critical(this, windowTitle(), QString::fromStdString(text)); };
    askYesNo = [this](const std::string& text) {
        return QMessageBox::question(this, windowTitle(), QString::fromStdString(text)) == QMessageBox::Yes;
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    auto* fonts = new QGroupBox(QString::fromUtf8("Fuentes"), this);
    auto* grid = new QGridLayout(fonts);
    m_pHeadingFont = new QFontComboBox(fonts);
    m_pHeadingStyle = StyleCombo(fonts);
    m_pHeadingSize = SizeCombo(fonts);
    m_pEntryFont = new QFontComboBox(fonts);
    m_pEntryStyle = StyleCombo(fonts);
    m_pEntrySize = SizeCombo(fonts);
    for (QFontComboBox* f : {m_pHeadingFont, m_pEntryFont})
        f->setFontFilters(QFontComboBox::ScalableFonts);
    for (int i = 0; i < 3; ++i)
        m_pColors[i] = MakeColorButton(i);
    grid->addWidget(new QLabel(QString::fromUtf8("Título:"), fonts), 0, 0);
    grid->addWidget(m_pHeadingFont, 0, 1);
    grid->addWidget(m_pHeadingStyle, 0, 2);
    grid->addWidget(m_pHeadingSize, 0, 3);
    grid->addWidget(m_pColors[0], 0, 4);
    grid->addWidget(new QLabel(QString::fromUtf8("Entradas:"), fonts), 1, 0);
    grid->addWidget(m_pEntryFont, 1, 1);
    grid->addWidget(m_pEntryStyle, 1, 2);
    grid->addWidget(m_pEntrySize, 1, 3);
    grid->addWidget(m_pColors[1], 1, 4);

    auto* background = new QGroupBox(QString::fromUtf8("Fondo"), this);
    auto* bg = new QGridLayout(background);
    m_pPictureRadio = new QRadioButton(QString::fromUtf8("Cargar fondo desde archivo:"), background);
    m_pSolidRadio = new QRadioButton(QString::fromUtf8("Usar color sólido:"), background);
    m_pPath = new QLineEdit(background);
    m_pPath->setMaxLength(int(menu::kMaxPictureLength));
    m_pBrowse = new QPushButton(QString::fromUtf8("..."), background);
    bg->addWidget(m_pPictureRadio, 0, 0);
    bg->addWidget(m_pPath, 0, 1);
    bg->addWidget(m_pBrowse, 0, 2);
    bg->addWidget(m_pSolidRadio, 1, 0);
    bg->addWidget(m_pColors[2], 1, 1, Qt::AlignLeft);

    m_pPreviewFrame = new PreviewFrame(m_preview, this);

    auto* templates = new QHBoxLayout;
    m_pTemplates = new QComboBox(this);
    m_pTemplates->setEditable(true);
    m_pTemplates->setInsertPolicy(QComboBox::NoInsert);
    auto* add = new QPushButton(QString::fromUtf8("Agregar"), this);
    auto* remove = new QPushButton(QString::fromUtf8("Quitar"), this);
    templates->addWidget(new QLabel(QString::fromUtf8("Plantilla:"), this));
    templates->addWidget(m_pTemplates, 1);
    templates->addWidget(add);
    templates->addWidget(remove);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromUtf8("Aceptar"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("Cancelar"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* left = new QVBoxLayout;
    left->addWidget(fonts);
    left->addWidget(background);
    left->addLayout(templates);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(m_pPreviewFrame, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    ShowTemplate();
    UpdatePreview();
    for (const std::string& name : menu::FactoryPresetNames())
        m_pTemplates->addItem(QString::fromStdString(name));
    for (const std::string& name : menu::ListUserTemplates(m_strFolder))
        m_pTemplates->addItem(QString::fromStdString(name));
    m_pTemplates->setCurrentIndex(-1);
    QGuiApplication::restoreOverrideCursor();

    auto face = [this](QFontComboBox* box, char16_t* field) {
        QObject::connect(box, &QFontComboBox::currentFontChanged, this, [this, box, field](const QFont&) {
            if (m_bShowing)
                return;
            menu::SetField(field, menu::kMaxFaceLength + 1, box->currentText().left(int(menu::kMaxFaceLength)).toStdString());
            UpdatePreview();
        });
    };
    face(m_pHeadingFont, m_template.headingFace);
    face(m_pEntryFont, m_template.entryFace);
    auto style = [this](QComboBox* box, std::int32_t* bold, std::int32_t* italic) {
        QObject::connect(box, &QComboBox::currentIndexChanged, this, [this, bold, italic](int index) {
            if (m_bShowing || index < 0)
                return;
            menu::SetStyle(index, *bold, *italic);
            UpdatePreview();
        });
    };
    style(m_pHeadingStyle, &m_template.headingBold, &m_template.headingItalic);
    style(m_pEntryStyle, &m_template.entryBold, &m_template.entryItalic);
    auto size = [this](QComboBox* box, std::int32_t* field) {
        QObject::connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
            if (m_bShowing)
                return;
            *field = SizeOf(text);
            UpdatePreview();
        });
    };
    size(m_pHeadingSize, &m_template.headingSize);
    size(m_pEntrySize, &m_template.entrySize);
    QObject::connect(m_pPath, &QLineEdit::textEdited, this, [this](const QString& text) {
        menu::SetField(m_template.backgroundPicture, text.toStdString());
        UpdatePreview();
    });
    QObject::connect(m_pPictureRadio, &QRadioButton::clicked, this, [this] {
        menu::SetField(m_template.backgroundPicture, m_pPath->text().toStdString());
        UpdatePreview();
    });
    QObject::connect(m_pSolidRadio, &QRadioButton::clicked, this, [this] {
        menu::SetField(m_template.backgroundPicture, "");
        UpdatePreview();
    });
    QObject::connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), m_pPath->text(),
            QString::fromUtf8("Imágenes (*.bmp *.jpg *.jpeg *.png);;Todos los archivos (*)"));
        if (!file.isEmpty())
            ChoosePicture(file.toStdString());
    });
    QObject::connect(m_pTemplates, &QComboBox::activated, this, [this](int index) { LoadTemplate(index); });
    QObject::connect(add, &QPushButton::clicked, this, [this] { OnAddTemplate(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { OnRemoveTemplate(); });
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CMenuDesignerDlg::~CMenuDesignerDlg() = default;

QToolButton* CMenuDesignerDlg::MakeColorButton(int which) {
    auto* button = new QToolButton(this);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMinimumWidth(48);
    auto* menu = new QMenu(button);
    // A few plain colours, then "Más" for the colour dialog.
    const QColor basics[] = {Qt::white, Qt::black, Qt::red, Qt::darkRed, Qt::green, Qt::darkGreen, Qt::blue,
                             Qt::darkBlue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    for (const QColor& c : basics) {
        QPixmap swatch(16, 16);
        swatch.fill(c);
        menu->addAction(QIcon(swatch), QString(), this, [this, which, c] { SetColor(which, FromQColor(c)); });
    }
    menu->addSeparator();
    menu->addAction(QString::fromUtf8("Más"), this, [this, which] {
        const COLORREF now = which == 0 ? m_template.headingColor : which == 1 ? m_template.entryColor : m_template.backgroundColor;
        const QColor chosen = QColorDialog::getColor(ToQColor(now), this);
        if (chosen.isValid())
            SetColor(which, FromQColor(chosen));
    });
    button->setMenu(menu);
    QObject::connect(button, &QToolButton::clicked, this, [this, which] {
        // The button's own colour goes into its field again (it may have been shown, not applied).
        const COLORREF now = which == 0 ? m_template.headingColor : which == 1 ? m_template.entryColor : m_template.backgroundColor;
        SetColor(which, now);
    });
    return button;
}

void CMenuDesignerDlg::ShowColor(int which) {
    const COLORREF c = which == 0 ? m_template.headingColor : which == 1 ? m_template.entryColor : m_template.backgroundColor;
    QPixmap swatch(32, 14);
    swatch.fill(ToQColor(c));
    m_pColors[which]->setIcon(QIcon(swatch));
    m_pColors[which]->setIconSize(swatch.size());
}

void CMenuDesignerDlg::SetColor(int which, COLORREF color) {
    (which == 0 ? m_template.headingColor : which == 1 ? m_template.entryColor : m_template.backgroundColor) =
        color & 0xFFFFFF;
    ShowColor(which);
    UpdatePreview();
}

bool CMenuDesignerDlg::ChoosePicture(const std::string& path) {
    if (QString::fromStdString(path).size() > int(menu::kMaxPictureLength)) {
        showStop("La ruta de la imagen es demasiado larga (más de 259 caracteres): " + path);
        return false;
    }
    m_pPath->setText(QString::fromStdString(path));
    m_pPictureRadio->setChecked(true);
    m_pSolidRadio->setChecked(false);
    menu::SetField(m_template.backgroundPicture, path);
    UpdatePreview();
    return true;
}

void CMenuDesignerDlg::ShowTemplate() {
    m_bShowing = true;
    auto show = [](QFontComboBox* font, QComboBox* style, QComboBox* size, const std::string& face, std::int32_t bold,
                   std::int32_t italic, std::int32_t points) {
        const int at = size->findText(QString::number(points));
        if (at >= 0)
            size->setCurrentIndex(at);
        font->setCurrentFont(QFont(QString::fromStdString(face)));
        style->setCurrentIndex(menu::StyleIndex(bold, italic));
    };
    show(m_pHeadingFont, m_pHeadingStyle, m_pHeadingSize, menu::FieldText(m_template.headingFace), m_template.headingBold,
         m_template.headingItalic, m_template.headingSize);
    show(m_pEntryFont, m_pEntryStyle, m_pEntrySize, menu::FieldText(m_template.entryFace), m_template.entryBold,
         m_template.entryItalic, m_template.entrySize);
    for (int i = 0; i < 3; ++i)
        ShowColor(i);
    const std::string picture = menu::FieldText(m_template.backgroundPicture);
    m_pPictureRadio->setChecked(!picture.empty());
    m_pSolidRadio->setChecked(picture.empty());
    m_pPath->setText(QString::fromStdString(picture));
    m_bShowing = false;
}

void CMenuDesignerDlg::UpdatePreview() {
    m_preview = QImage();
    if (m_pMenu) {
        menu::ApplyMenuTemplate(m_pMenu.Get(), m_template);
        ComPtr<IStream> stream;
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf())) &&
            SUCCEEDED(m_pMenu->RenderPreview(stream.Get()))) {
            STATSTG stat{};
            stream->Stat(&stat, STATFLAG_NONAME);
            QByteArray bytes(qsizetype(stat.cbSize.QuadPart), Qt::Uninitialized);
            LARGE_INTEGER zero{};
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            ULONG read = 0;
            if (!bytes.isEmpty() && SUCCEEDED(stream->Read(bytes.data(), ULONG(bytes.size()), &read)))
                m_preview.loadFromData(reinterpret_cast<const uchar*>(bytes.constData()), int(read));
        }
    }
    m_pPreviewFrame->update();
}

std::vector<std::string> CMenuDesignerDlg::ComboNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < m_pTemplates->count(); ++i)
        names.push_back(m_pTemplates->itemText(i).toStdString());
    return names;
}

void CMenuDesignerDlg::SetTemplateFolder(const std::string& folder) {
    m_strFolder = folder;
    while (m_pTemplates->count() > m_nFactoryCount)
        m_pTemplates->removeItem(m_nFactoryCount);
    for (const std::string& name : menu::ListUserTemplates(m_strFolder))
        m_pTemplates->addItem(QString::fromStdString(name));
    m_pTemplates->setCurrentIndex(-1);
}

void CMenuDesignerDlg::LoadTemplate(int index) {
    if (index < 0)
        return;
    if (index < m_nFactoryCount) {
        menu::LoadFactoryPreset(m_template, index);
    } else {
        const std::string file = menu::TemplateFile(m_strFolder, m_pTemplates->itemText(index).toStdString());
        std::string reason;
        if (!menu::ReadMenuTemplate(file, m_template, reason)) {
            showStop(reason);
            return;
        }
    }
    ShowTemplate();
    UpdatePreview();
}

void CMenuDesignerDlg::OnAddTemplate() {
    const std::string name = m_pTemplates->currentText().toStdString();
    const int found = menu::FindTemplateName(ComboNames(), name);
    if (name.empty() || (found >= 0 && found < m_nFactoryCount)) {
        showStop(menu::FactoryNameTakenText());
        return;
    }
    if (std::string refused = menu::CheckTemplateName(name); !refused.empty()) {
        showStop(refused);
        return;
    }
    const bool exists = found >= 0;
    if (exists && !askYesNo(menu::OverwriteTemplateText()))
        return;
    std::error_code ec;
    std::filesystem::create_directories(m_strFolder, ec);
    std::string reason;
    if (!menu::WriteMenuTemplate(menu::TemplateFile(m_strFolder, exists ? m_pTemplates->itemText(found).toStdString() : name),
                                 m_template, reason)) {
        showStop(reason);
        return;
    }
    if (!exists)
        m_pTemplates->addItem(QString::fromStdString(name));
}

void CMenuDesignerDlg::OnRemoveTemplate() {
    const std::string name = m_pTemplates->currentText().toStdString();
    const int found = menu::FindTemplateName(ComboNames(), name);
    if (name.empty() || (found >= 0 && found < m_nFactoryCount)) {
        showStop(menu::FactoryNotRemovableText());
        return;
    }
    if (found < 0)
        return;
    std::error_code ec;
    std::filesystem::remove(menu::TemplateFile(m_strFolder, m_pTemplates->itemText(found).toStdString()), ec);
    if (ec) {
        showStop("No se puede eliminar la plantilla " + name + ": " + ec.message());
        return;
    }
    m_pTemplates->removeItem(found);
    m_pTemplates->setCurrentIndex(-1);
    m_pTemplates->setEditText(QString());
}
