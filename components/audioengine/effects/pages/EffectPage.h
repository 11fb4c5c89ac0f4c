// CEffectPage: what the four effects' property pages share. A page is a dialog laid out in
// dialog units from a table: per parameter of the effect a label, a slider (horizontal or
// vertical) and the value with its unit, plus fixed texts. The page edits the live effect it is
// given (SetObjects, first object, through IEffectParameters): every slider move sets the
// parameter at once, so Apply has nothing left to do. The controls show the effect's values as
// they are when the page is activated.
//
// Control ids: slider 1000 + parameter, value text 1100 + parameter, label 1200 + parameter
// (the sliders' object names are their ids).
#pragma once

#include "EffectBase.h"

#include "activex/qt/DialogPage.h"

#include <QMetaObject>

#include <span>
#include <string>
#include <vector>

class QLabel;
class QSlider;

namespace audioengine {

inline constexpr int kPageSliderId = 1000, kPageValueId = 1100, kPageLabelId = 1200;

// One parameter's controls; rectangles in dialog units (x, y, width, height).
struct PageControl {
    long param;
    int label[4];
    int slider[4];
    int value[4];
    bool vertical;
    float step;        // one slider position, in the parameter's units
    int decimals;      // of the value shown
    const char* unit;  // after the value ("" for none)
    const char* text;  // the label; null: the parameter's own name
};

// A fixed text of the page.
struct PageText {
    int id;
    int rect[4];
    const char* text;
};

struct PageLayout {
    const char16_t* title;
    int width, height; // dialog units
    std::span<const PageControl> controls;
    std::span<const PageText> texts;
};

class CEffectPage : public ax::CDialogPage {
public:
    explicit CEffectPage(const PageLayout& layout);
    ~CEffectPage() override;

    // The slider of a parameter while the page is active, else null.
    QSlider* Slider(long param) const;

protected:
    void OnInitDialog() override;
    void OnDestroyDialog() override;

private:
    struct Live {
        const PageControl* control;
        QSlider* slider;
        QLabel* value;
        float min, max;
    };
    ComPtr<IEffectParameters> Parameters() const;
    void ShowValue(const Live& live) const;
    void OnSliderMoved(const Live& live, int position);

    const PageLayout& layout_;
    std::vector<Live> live_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace audioengine
