// CBrowserWnd: the media browser pane of the editing view: the caption "Explorador multimedia",
// the shell folder combo (149), the controls library's media list (1054, hosted by class
// identifier and driven by dispatch identifier) and its "up" picture button (1055). Choosing a
// folder in the combo lists it; entering a folder in the list selects it in the combo; the button
// goes to the parent folder; a file opened in the list goes to the view, which imports it at the
// cursor of the selected track. The pane starts in the user's video folder.
#pragma once

#include "AnchoredDialog.h"
#include "NameSpaceItem.h"

#include "activex/qt/ControlSite.h"

#include <functional>
#include <string>

class CFolderCombo;
class QLabel;

namespace fenmarrow {

inline constexpr CLSID CLSID_MediaListCtrl = MakeGuid("A146E3C5-78F3-455B-B19F-5A4A122EE229");
inline constexpr CLSID CLSID_ExButton = MakeGuid("0D8D0468-C062-4703-B328-BC809EDFB79F");

class CBrowserWnd : public CAnchoredDialog {
public:
    enum : int { kCaptionId = 1086, kFolderComboId = 149, kMediaListId = 1054, kUpButtonId = 1055 };

    explicit CBrowserWnd(QWidget* parent);

    // Where a file opened in the list goes (the view's import at the cursor).
    std::function<void(const std::string& path)> onFileOpen;

    // The folder the combo shows (its path; empty for a place without one).
    std::string CurrentFolder() const;
    // As if the user chose the folder in the combo: the list shows it.
    void ChooseFolder(const std::string& path);
    // The "up" button.
    void GoUp();
    bool HasMediaList() const { return list_ != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void OnControlEvent(int control, DISPID id, const DISPPARAMS& args);
    void SetDirectory(const std::string& path);
    void SelectInCombo(const CNameSpaceItem& item);

    QLabel* caption_ = nullptr;
    CFolderCombo* combo_ = nullptr;
    ax::ControlSite* list_ = nullptr;
    ax::ControlSite* up_ = nullptr;
};

} // namespace fenmarrow
