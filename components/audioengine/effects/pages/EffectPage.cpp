// The effect property page: controls laid out from the page's table, bound to the live effect.
#include "EffectPage.h"

#include <QLabel>
#include <QLocale>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace audioengine {
namespace {

QRect Dlu(const int (&r)[4]) {
    return QRect(r[0], r[1], r[2], r[3]);
}

} // namespace

CEffectPage::CEffectPage(const PageLayout& layout)
    : CDialogPage(layout.title, layout.width, layout.height), layout_(layout) {}

CEffectPage::~CEffectPage() {
    Deactivate();
}

ComPtr<IEffectParameters> CEffectPage::Parameters() const {
    ComPtr<IEffectParameters> params;
    if (IUnknown* object = Object(0))
        object->QueryInterface(uuidof<IEffectParameters>(), params.GetVoidAddress());
    return params;
}

QSlider* CEffectPage::Slider(long param) const {
    for (const Live& live : live_)
        if (live.control->param == param)
            return live.slider;
    return nullptr;
}

void CEffectPage::OnInitDialog() {
    for (const PageText& t : layout_.texts)
        AddText(t.id, Dlu(t.rect), QString::fromUtf8(t.text));
    ComPtr<IEffectParameters> params = Parameters();
    if (!params)
        return; // not an effect of ours: the page stays empty
    long count = 0;
    params->GetParameterCount(&count);
    for (const PageControl& c : layout_.controls) {
        const char* name = nullptr;
        float min = 0, max = 0, def = 0;
        if (c.param >= count || FAILED(params->GetParameterInfo(c.param, &name, &min, &max, &def)) || !(max > min) ||
            !(c.step > 0))
            continue;
        QLabel* label = AddText(kPageLabelId + int(c.param), Dlu(c.label), QString::fromUtf8(c.text ? c.text : name));
        if (c.vertical)
            label->setAlignment(Qt::AlignCenter);
        QLabel* value = AddText(kPageValueId + int(c.param), Dlu(c.value), QString());
        value->setAlignment(c.vertical ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = new QSlider(c.vertical ? Qt::Vertical : Qt::Horizontal, Dialog());
        slider->setObjectName(QString::number(kPageSliderId + c.param));
        slider->setGeometry(ax::DialogRect(c.slider[0], c.slider[1], c.slider[2], c.slider[3]));
        slider->setRange(0, int(std::lround((max - min) / c.step)));
        slider->setTickPosition(c.vertical ? QSlider::TicksBothSides : QSlider::NoTicks);
        slider->setTickInterval(std::max(1, slider->maximum() / 4));
        slider->show();
        live_.push_back(Live{&c, slider, value, min, max});
    }
    for (std::size_t i = 0; i < live_.size(); ++i) {
        ShowValue(live_[i]);
        connections_.push_back(QObject::connect(live_[i].slider, &QSlider::valueChanged,
                                                [this, i](int position) { OnSliderMoved(live_[i], position); }));
    }
}

void CEffectPage::OnDestroyDialog() {
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    live_.clear();
}

void CEffectPage::ShowValue(const Live& live) const {
    float v = live.min;
    if (ComPtr<IEffectParameters> params = Parameters())
        params->GetParameter(live.control->param, &v);
    {
        const QSignalBlocker block(live.slider);
        live.slider->setValue(int(std::lround((v - live.min) / live.control->step)));
    }
    QLocale spanish(QLocale::Spanish, QLocale::Spain);
    spanish.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = spanish.toString(double(v), 'f', live.control->decimals);
    if (*live.control->unit)
        text += QStringLiteral(" ") + QString::fromUtf8(live.control->unit);
    live.value->setText(text);
}

void CEffectPage::OnSliderMoved(const Live& live, int position) {
    ComPtr<IEffectParameters> params = Parameters();
    if (!params)
        return;
    const float v = std::min(live.max, live.min + live.control->step * float(position));
    params->SetParameter(live.control->param, v); // the live object: nothing waits for Apply
    ShowValue(live);
}

} // namespace audioengine
