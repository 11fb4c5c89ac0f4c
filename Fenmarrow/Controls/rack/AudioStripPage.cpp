// The audio strip page: dialog set-up from its initialisation data, gain in keyed data, the
// record and effects requests, the level display and the strip's background.
#include "AudioStripPage.h"

#include "StripDialog.h"
#include "logic/StripValues.h"
#include "mediafilters/Wexbridge.h"

#include "activex/InitData.h"
#include "com/Server.h"
#include "core/Text.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cstdint>

using namespace controls::strip;

namespace {

constexpr DISPID kKnobPosition = 5, kKnobSetSmallMode = 10, kMeterPosition = 1;
constexpr DISPID kEventPositionChanged = 1, kEventFireClick = 1;
const QColor kBackground(16, 74, 168);

HRESULT PutI4(IDispatch* d, DISPID id, LONG value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    return d ? d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr) : E_POINTER;
}

bool GetI4(IDispatch* d, DISPID id, long* value) {
    VARIANT r;
    VariantInit(&r);
    DISPPARAMS p{nullptr, nullptr, 0, 0};
    if (!d || FAILED(d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &p, &r, nullptr, nullptr)))
        return false;
    VARIANT out;
    VariantInit(&out);
    if (FAILED(VariantChangeType(&out, &r, 0, VT_I4)))
        return false;
    *value = out.lVal;
    return true;
}

long EventArgI4(const DISPPARAMS& args) {
    if (args.cArgs < 1)
        return 0;
    VARIANT out;
    VariantInit(&out);
    return SUCCEEDED(VariantChangeType(&out, &args.rgvarg[args.cArgs - 1], 0, VT_I4)) ? out.lVal : 0;
}

ComPtr<ITimeline> ParentOf(ITimelineTrack* track) {
    ComPtr<IUnknown> parent;
    ComPtr<ITimeline> timeline;
    if (track && SUCCEEDED(track->GetParent(parent.GetAddressOf())) && parent)
        parent->QueryInterface(uuidof<ITimeline>(), timeline.GetVoidAddress());
    return timeline;
}

// The strip's background: the brush, a white-to-blue band over the top 4 pixels, a blue-to-black
// band over the bottom 5 and light and dark lines down the left and right edges.
void PaintStrip(QPainter& p, const QRect& r) {
    const int w = r.width(), h = r.height();
    p.fillRect(r, kBackground);
    QLinearGradient top(0, 0, 0, 4);
    top.setColorAt(0, Qt::white);
    top.setColorAt(1, kBackground);
    p.fillRect(QRect(0, 0, w, std::min(4, h)), top);
    QLinearGradient bottom(0, h - 5, 0, h);
    bottom.setColorAt(0, kBackground);
    bottom.setColorAt(1, Qt::black);
    p.fillRect(QRect(0, std::max(0, h - 5), w, std::min(5, h)), bottom);
    p.setPen(QColor(200, 200, 255));
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(32, 64, 112));
    p.drawLine(w - 1, 1, w - 1, h);
}

} // namespace

CAudioStripPage::CAudioStripPage() : CDialogPage(u"", kDialogWidth, kDialogHeight) {}

CAudioStripPage::~CAudioStripPage() {
    Deactivate();
    Unregister();
}

const ax::ClassDesc& CAudioStripPage::Class() {
    static const ax::ClassDesc d = [] {
        ax::ClassDesc c;
        c.className = "CAudioStripPage";
        c.clsid = CLSID_AudioStripPage;
        c.progId = "Multitrack.AudioStripPage.1";
        c.isControl = false;
        c.create = com::CreateObject<CAudioStripPage>;
        return c;
    }();
    return d;
}

HRESULT CAudioStripPage::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == uuidof<ICoreNotifySink>() || riid == IID_IDispatch)
        *ppv = static_cast<ICoreNotifySink*>(this);
    else if (riid == uuidof<IReplayState>())
        *ppv = static_cast<IReplayState*>(this);
    else
        return CDialogPage::QueryInterfaceExtra(riid, ppv);
    AddRef();
    return S_OK;
}

STDMETHODIMP CAudioStripPage::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

ComPtr<ITimelineTrack> CAudioStripPage::Track() const {
    ComPtr<ITimelineTrack> track;
    if (IUnknown* first = Object(0))
        first->QueryInterface(uuidof<ITimelineTrack>(), track.GetVoidAddress());
    return track;
}

void CAudioStripPage::Notify(long id) {
    ComPtr<ITimelineTrack> track = Track();
    if (ComPtr<ITimeline> timeline = ParentOf(track.Get()))
        timeline->SendCoreNotification(id, track.Get());
}

void CAudioStripPage::Unregister() {
    if (m_registered) {
        m_registered->RemoveNotifySink(this);
        m_registered = nullptr;
    }
}

void CAudioStripPage::OnInitDialog() {
    ax::PageDialog* dialog = Dialog();
    dialog->setObjectName(QStringLiteral("strip"));
    dialog->paintBackground = PaintStrip;
    std::vector<ax::InitRecord> records;
    std::string error;
    ax::ParseInitData(InitData().data(), InitData().size(), records, error);
    auto recordOf = [&records](int id) -> const std::vector<BYTE>* {
        for (const auto& r : records)
            if (r.controlId == id)
                return &r.stream;
        return nullptr;
    };
    ComPtr<ITimelineTrack> track = Track();
    for (const Item& item : Items()) {
        if (item.id == kTitle) {
            core::Bstr title;
            if (track)
                track->get_Title(&title);
            QLabel* text = AddText(kTitle, item.dlu, QString::fromStdString(core::BstrToUtf8(title)));
            QPalette pal = text->palette();
            pal.setColor(QPalette::WindowText, Qt::white);
            text->setPalette(pal);
            continue;
        }
        AddControl(item.clsid, item.id, item.dlu, recordOf(item.id));
    }
    // The page stays alive while one of its controls' events runs.
    SinkEvents(Control(kKnob), [this](int, DISPID id, const DISPPARAMS& args) {
        ComPtr<IPropertyPage> self(this);
        if (id == kEventPositionChanged)
            OnKnobMoved(EventArgI4(args));
    });
    SinkEvents(Control(kRecord), [this](int, DISPID id, const DISPPARAMS&) {
        ComPtr<IPropertyPage> self(this);
        if (id == kEventFireClick)
            Notify(CORENOTIFY_RECORD_REQUEST);
    });
    SinkEvents(Control(kEffects), [this](int, DISPID id, const DISPPARAMS&) {
        ComPtr<IPropertyPage> self(this);
        if (id == kEventFireClick)
            Notify(CORENOTIFY_EFFECTS_REQUEST);
    });
    if (ComPtr<ITimeline> timeline = ParentOf(track.Get())) {
        Unregister();
        if (SUCCEEDED(timeline->AddNotifySink(this)))
            m_registered = timeline;
    }
    GUID type{};
    if (track && SUCCEEDED(track->GetTrackType(&type)) && type == TRACKTYPE_VIDEO) {
        for (int id : {kRecord, kEffects})
            if (ax::ControlSite* button = Control(id))
                button->hide();
    }
    float gain = 1.0f;
    if (track)
        track->GetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), long(sizeof gain));
    if (ax::ControlSite* knob = Control(kKnob)) {
        PutI4(knob->Dispatch(), kKnobPosition, LONG(controls::KnobFromGain(gain)));
        VARIANT small;
        small.vt = VT_BOOL;
        small.boolVal = VARIANT_TRUE;
        DISPPARAMS p{&small, nullptr, 1, 0};
        knob->Dispatch()->Invoke(kKnobSetSmallMode, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr, nullptr, nullptr);
    }
}

void CAudioStripPage::OnDestroyDialog() {
    Unregister();
}

void CAudioStripPage::OnKnobMoved(long position) {
    ComPtr<ITimelineTrack> track = Track();
    if (!track)
        return;
    float gain = controls::GainFromKnob(position);
    track->SetData(DATAKEY_TRACK_GAIN, reinterpret_cast<BYTE*>(&gain), long(sizeof gain));
    Notify(CORENOTIFY_GAIN_CHANGED);
}

STDMETHODIMP CAudioStripPage::FireCoreNotification(long id, IUnknown* punk) {
    if (id != CORENOTIFY_PLAY_STOPPED && id != CORENOTIFY_PLAY_TICK)
        return S_OK;
    ComPtr<IDESMapper> mapper;
    if (!punk || FAILED(punk->QueryInterface(uuidof<IDESMapper>(), mapper.GetVoidAddress())) || !mapper)
        return S_OK;
    ax::ControlSite* meter = Control(kMeter);
    if (!meter)
        return S_OK;
    VARIANT_BOOL playing = VARIANT_FALSE;
    mapper->IsPlaying(&playing);
    if (playing != VARIANT_TRUE) {
        PutI4(meter->Dispatch(), kMeterPosition, controls::kMeterSilence);
        return S_OK;
    }
    // The level source is written pointer-sized by the mapper while it plays.
    std::uintptr_t source = 0;
    ComPtr<ITimelineTrack> track = Track();
    if (!track || FAILED(track->GetData(DATAKEY_TRACK_LEVEL_SOURCE, reinterpret_cast<BYTE*>(&source), long(sizeof source))) ||
        source == 0)
        return S_OK;
    LONGLONG position = 0;
    mapper->GetPlayPosition(VARIANT_TRUE, &position);
    float level = 0.0f;
    reinterpret_cast<ITrackFilter*>(source)->GetLevel(position, &level);
    PutI4(meter->Dispatch(), kMeterPosition, LONG(controls::MeterFromLevel(level)));
    return S_OK;
}

bool CAudioStripPage::KnobPosition(long* position) const {
    ax::ControlSite* knob = Control(kKnob);
    return knob && GetI4(knob->Dispatch(), kKnobPosition, position);
}

bool CAudioStripPage::MeterPosition(long* position) const {
    ax::ControlSite* meter = Control(kMeter);
    return meter && GetI4(meter->Dispatch(), kMeterPosition, position);
}

bool CAudioStripPage::ButtonsShown() const {
    ax::ControlSite* record = Control(kRecord);
    ax::ControlSite* effects = Control(kEffects);
    return record && effects && !record->isHidden() && !effects->isHidden();
}

std::string CAudioStripPage::TitleText() const {
    QLabel* title = Text(kTitle);
    return title ? title->text().toStdString() : std::string();
}

std::string CAudioStripPage::StateText() {
    long knob = 0, meter = 0;
    const bool haveKnob = KnobPosition(&knob), haveMeter = MeterPosition(&meter);
    return "title=" + TitleText() + " buttons=" + (ButtonsShown() ? "shown" : "hidden") +
           " knob=" + (haveKnob ? std::to_string(knob) : "-") + " meter=" + (haveMeter ? std::to_string(meter) : "-");
}

void UseAudioStripPages(ITimeline* timeline) {
    long n = 0;
    if (!timeline || FAILED(timeline->GetTrackCount(&n)))
        return;
    for (long i = 0; i < n; ++i) {
        ComPtr<ITimelineTrack> track;
        CLSID page{};
        if (SUCCEEDED(timeline->GetTrack(i, track.GetAddressOf())) && track && SUCCEEDED(track->GetPropertyPage(&page)) &&
            page == CLSID{})
            track->SetPropertyPage(CLSID_AudioStripPage);
    }
}
