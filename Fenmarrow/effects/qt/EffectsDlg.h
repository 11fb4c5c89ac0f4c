// CEffectsDlg ("Editar efectos", dialog 195): the chain of one track beside the available effects,
// with "<< Añadir efecto", "Eliminar efecto" (also the Delete key), "Editar ajustes…", and OK
// writing the chain as the undoable change "Efectos". An unreadable stored entry is said at once;
// the list then holds the entries before it, and OK stores only those.
//
// CApplyTransformDlg ("Agregar efecto", dialog 205): the settings of one effect of the chain on a
// tab strip (one page of the effect's parameters, edited on the live object) with the preset
// combo box ("Elemento predefinido:"), "Agregar..." (CAddPresetDlg, dialog 203) and "Quitar…"
// (CRemovePresetDlg, dialog 204); it opens with the class's last confirmed settings and OK keeps
// the current ones as such.
#pragma once

#include "EffectChainEditor.h"
#include "EffectPresets.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace fenmarrow {

// Bitmap 199: four 32 x 32 icons (echo, reverb, equaliser, optimiser) on magenta, 128 x 32.
QImage EffectIconStrip();

class CEffectsDlg : public QDialog {
public:
    CEffectsDlg(IAbstractData* track, ITimeline* timeline, QWidget* parent,
                EffectCreator create = CreateEffectByClass);

    CEffectChainEditor& Editor() { return editor_; }
    QListWidget* ChainList() const { return chain_; }
    QListWidget* AvailableList() const { return available_; }
    // Shows the read problem, when there was one, once the dialog is up.
    int exec() override;

    void OnAdd();
    void OnRemove();
    void OnEdit();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowChain();

    CEffectChainEditor editor_;
    ComPtr<ITimeline> timeline_;
    QListWidget* chain_ = nullptr;
    QListWidget* available_ = nullptr;
};

class CApplyTransformDlg : public QDialog {
public:
    CApplyTransformDlg(IUnknown* effect, const CLSID& clsid, QWidget* parent);

    CEffectPresets& Presets() { return presets_; }
    QComboBox* PresetList() const { return presetList_; }
    QTabWidget* Pages() const { return tabs_; }

    void FillPresetList();
    void OnAddPreset();
    void OnRemovePreset();
    void accept() override;

private:
    void BuildPage();
    void RefreshPage();

    ComPtr<IUnknown> effect_;
    CEffectPresets presets_;
    QComboBox* presetList_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<std::function<void()>> refresh_;
};

class CAddPresetDlg : public QDialog {
public:
    explicit CAddPresetDlg(QWidget* parent);
    std::string Name() const;
    QLineEdit* Edit() const { return edit_; }

private:
    QLineEdit* edit_ = nullptr;
};

class CRemovePresetDlg : public QDialog {
public:
    CRemovePresetDlg(const std::vector<std::string>& names, QWidget* parent);
    // Empty when nothing is selected.
    std::string Name() const;
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

} // namespace fenmarrow
