// CEffectsDlg ("Editar efectos", dialog 195): the chain of one track beside the available effects,
// with "<< Añadir efecto", "Eliminar efecto" (also the Delete key), "Editar ajustes…", and OK
// writing the chain as the undoable change "Efectos". An unreadable stored entry is said at once;
// the list then holds the entries before it, and OK stores only those.
//
// CApplyTransformDlg ("Agregar efecto", dialog 205): the settings of one effect of the chain. It
// hosts the effect's own property pages (class identifiers from ISpecifyPropertyPages, then from
// IAudioEffect, created in process) on a tab strip as their page site; the pages edit the live
// effect, so their Apply is never called. Above them the preset combo box ("Elemento
// predefinido:"), "Agregar..." (CAddPresetDlg, dialog 203) and "Quitar…" (CRemovePresetDlg,
// dialog 204). It opens with the class's last confirmed settings; OK keeps the current ones as
// such, Cancel gives the effect back the settings it had before the dialog opened.
#pragma once

#include "EffectChainEditor.h"
#include "EffectPresets.h"

#include "activex/PropertyPage.h"

#include <QDialog>
#include <QImage>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabBar;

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
    ~CApplyTransformDlg() override;

    // The page site: status changes are taken and ignored, the locale is the user's, page
    // container and accelerators are not offered. Its references belong to the dialog, which
    // outlives every page holding it.
    class XPropertyPageSite final : public IPropertyPageSite {
    public:
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++refs_); }
        STDMETHODIMP_(ULONG) Release() override { return ULONG(--refs_); }
        STDMETHODIMP OnStatusChange(DWORD) override { return S_OK; }
        STDMETHODIMP GetLocaleID(LCID* locale) override;
        STDMETHODIMP GetPageContainer(IUnknown** container) override;

    private:
        std::atomic<long> refs_{0};
    };

    CEffectPresets& Presets() { return presets_; }
    QComboBox* PresetList() const { return presetList_; }
    QTabBar* Tabs() const { return tabs_; }
    // The pages, in the order of their class identifiers, with their titles.
    std::size_t PageCount() const { return pages_.size(); }
    IPropertyPage* Page(std::size_t i) const { return i < pages_.size() ? pages_[i].page.Get() : nullptr; }
    const std::u16string& PageTitle(std::size_t i) const { return pages_[i].title; }
    int ActivePage() const { return active_; }
    // Where the pages are shown: the area (their parent) and the rectangle in it.
    QWidget* PageArea() const { return pageArea_; }
    RECT PageRect() const { return pageRect_; }

    void FillPresetList();
    void OnAddPreset();
    void OnRemovePreset();
    void OnTabChanged(int index);
    void accept() override;
    void reject() override;

private:
    struct HostedPage {
        ComPtr<IPropertyPage> page;
        std::u16string title;
        SIZE size{};
    };
    void CreatePages();
    void ActivatePage(int index);
    void DeactivatePage();

    ComPtr<IUnknown> effect_;
    CEffectPresets presets_;
    std::vector<BYTE> opening_; // the settings before the dialog opened, for Cancel
    XPropertyPageSite site_;
    std::vector<HostedPage> pages_;
    int active_ = -1;
    RECT pageRect_{};
    QComboBox* presetList_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QWidget* pageArea_ = nullptr;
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
