// "Diseñador de menús": edits a menu design (heading and entry fonts, background picture or
// colour) with the disc engine's own preview, and keeps designs as ".menu" files in the user's
// template folder beside the six factory presets.
#pragma once

#include "MenuTemplateFile.h"

#include "IDiscEngines.h"
#include "core/ComPtr.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

class CMenuDesignerDlg : public QDialog {
public:
    // Keeps the interface; copies the template (factory preset 0 when none is given).
    CMenuDesignerDlg(IDiscMenu* menu, const menu::MenuTemplate* design, QWidget* parent = nullptr);
    ~CMenuDesignerDlg() override;

    static constexpr UINT kDialogId = 368;

    // The edited design (read after exec).
    const menu::MenuTemplate& Template() const { return m_template; }
    const QImage& Preview() const { return m_preview; }

    void ShowTemplate();
    void UpdatePreview();
    void LoadTemplate(int index);
    void OnAddTemplate();
    void OnRemoveTemplate();
    // A colour picked for one of the three colour buttons (0 heading, 1 entries, 2 background).
    void SetColor(int which, COLORREF color);
    // A picture chosen with the browse button; refused (false, message) when longer than the field.
    bool ChoosePicture(const std::string& path);

    // Messages: OK only (stop icon) and Yes/No questions; tests replace them.
    std::function<void(const std::string&)> showStop;
    std::function<bool(const std::string&)> askYesNo;

    QFontComboBox* HeadingFont() const { return m_pHeadingFont; }
    QComboBox* HeadingStyle() const { return m_pHeadingStyle; }
    QComboBox* HeadingSize() const { return m_pHeadingSize; }
    QFontComboBox* EntryFont() const { return m_pEntryFont; }
    QComboBox* EntryStyle() const { return m_pEntryStyle; }
    QComboBox* EntrySize() const { return m_pEntrySize; }
    QLineEdit* PicturePath() const { return m_pPath; }
    QRadioButton* PictureRadio() const { return m_pPictureRadio; }
    QRadioButton* SolidRadio() const { return m_pSolidRadio; }
    QComboBox* Templates() const { return m_pTemplates; }
    const std::string& TemplateFolder() const { return m_strFolder; }
    void SetTemplateFolder(const std::string& folder);

private:
    QToolButton* MakeColorButton(int which);
    void ShowColor(int which);
    std::vector<std::string> ComboNames() const;

    ComPtr<IDiscMenu> m_pMenu;
    int m_nFactoryCount = menu::kFactoryPresetCount;
    QImage m_preview;
    std::string m_strFolder;
    menu::MenuTemplate m_template{};
    bool m_bShowing = false;

    QFontComboBox* m_pHeadingFont;
    QComboBox* m_pHeadingStyle;
    QComboBox* m_pHeadingSize;
    QToolButton* m_pColors[3];
    QFontComboBox* m_pEntryFont;
    QComboBox* m_pEntryStyle;
    QComboBox* m_pEntrySize;
    QLineEdit* m_pPath;
    QPushButton* m_pBrowse;
    QWidget* m_pPreviewFrame;
    QRadioButton* m_pPictureRadio;
    QRadioButton* m_pSolidRadio;
    QComboBox* m_pTemplates;
};
