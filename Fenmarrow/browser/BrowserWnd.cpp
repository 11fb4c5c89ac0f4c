// The media browser pane: its controls, their events and its painting.
#include "BrowserWnd.h"

#include "FolderCombo.h"

#include "activex/Control.h"
#include "core/Automation.h"
#include "system/KnownFolders.h"
#include "ui/qt/Bitmaps.h"
#include "ui/qt/OlePicture.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace fenmarrow {
namespace {

// COLORREF values of the pane (0x00BBGGRR).
QColor FromColorRef(unsigned c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
constexpr unsigned kBackground = 0x00A84A10;
constexpr unsigned kFrame = 0x00B18252;
constexpr unsigned kListBack = 0x00FFF8F0;
constexpr unsigned kListSelected = 0x00E6D8AD;

enum : DISPID { kSetDirectory = 1, kSelectedColor = 3 };
enum : DISPID { kButtonMode = 2, kNormalState = 11, kPushedState = 13 };
enum : DISPID { kEventFolderChanged = 1, kEventFileOpen = 2, kEventFireClick = 1 };

// The layout of the pane's template at its design size.
constexpr int kDesignWidth = 400, kDesignHeight = 230;

VARIANT Text(const std::string& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = core::AllocBstrUtf8(s);
    return v;
}

void Put(IDispatch* d, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
    VariantClear(&value);
}

VARIANT Color(unsigned c) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = LONG(c);
    return v;
}

// The "up" button's pictures (26 x 24): a white arrow on the pane's colour, one pixel lower and
// on a darker face while pressed.
VARIANT UpPicture(bool pressed) {
    QImage image(26, 24, QImage::Format_RGB32);
    image.fill(pressed ? FromColorRef(kBackground).darker(130) : FromColorRef(kBackground));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(FromColorRef(kFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 25, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const int d = pressed ? 1 : 0;
    p.drawPolygon(QPolygon({QPoint(13 + d, 4 + d), QPoint(21 + d, 12 + d), QPoint(16 + d, 12 + d),
                            QPoint(16 + d, 20 + d), QPoint(10 + d, 20 + d), QPoint(10 + d, 12 + d),
                            QPoint(5 + d, 12 + d)}));
    p.end();
    PICTDESC desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = ui::BitmapToDword(ui::CreateBitmap(image));
    desc.bmp.hpal = 0;
    VARIANT v;
    VariantInit(&v);
    IPicture* picture = nullptr;
    if (SUCCEEDED(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)))) {
        v.vt = VT_UNKNOWN;
        v.punkVal = picture;
    }
    return v;
}

VARIANT Mode(ULONG mode) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UI4;
    v.ulVal = mode;
    return v;
}

// A DISPPARAMS argument as text (events carry the path as a BSTR).
std::string ArgText(const DISPPARAMS& args, UINT i) {
    if (i >= args.cArgs)
        return {};
    const VARIANT& v = args.rgvarg[args.cArgs - 1 - i];
    return v.vt == VT_BSTR ? core::BstrToUtf8(v.bstrVal) : std::string();
}

} // namespace

CBrowserWnd::CBrowserWnd(QWidget* parent) : CAnchoredDialog(parent) {
    setObjectName(QStringLiteral("browser"));
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint covers everything: no erasing
    resize(kDesignWidth, kDesignHeight);
    const int w = kDesignWidth, h = kDesignHeight;

    caption_ = new QLabel(QStringLiteral("Explorador multimedia"), this);
    caption_->setGeometry(8, 6, w - 16, 16);
    QPalette white = caption_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(white);
    caption_->setAttribute(Qt::WA_TranslucentBackground);
    SetControlId(caption_, kCaptionId);

    combo_ = new CFolderCombo(this);
    combo_->setGeometry(8, 26, w - 46, 24);
    SetControlId(combo_, kFolderComboId);
    combo_->onFolderChosen = [this] { SetDirectory(combo_->CurrentPath()); };

    const auto handler = [this](int control, DISPID id, const DISPPARAMS& args) { OnControlEvent(control, id, args); };
    list_ = ax::ControlSite::Create(this, CLSID_MediaListCtrl, kMediaListId, QRect(8, 56, w - 16, h - 64));
    if (list_) {
        SetControlId(list_, kMediaListId);
        list_->SetEventHandler(handler);
        Put(list_->Dispatch(), ax::DISPID_BACKCOLOR, Color(kListBack));
        Put(list_->Dispatch(), kSelectedColor, Color(kListSelected));
    }
    up_ = ax::ControlSite::Create(this, CLSID_ExButton, kUpButtonId, QRect(w - 34, 26, 26, 24));
    if (up_) {
        SetControlId(up_, kUpButtonId);
        up_->SetEventHandler(handler);
        Put(up_->Dispatch(), ax::DISPID_BACKCOLOR, Color(kBackground));
        // Picture-state mode: the pictures are the whole button.
        Put(up_->Dispatch(), kButtonMode, Mode(2));
        Put(up_->Dispatch(), kNormalState, UpPicture(false));
        Put(up_->Dispatch(), kPushedState, UpPicture(true));
    } else {
        // Without the controls library the platform's own button stands in.
        auto* button = new QToolButton(this);
        button->setArrowType(Qt::UpArrow);
        button->setGeometry(w - 34, 26, 26, 24);
        SetControlId(button, kUpButtonId);
        connect(button, &QToolButton::clicked, this, [this] { GoUp(); });
    }

    CNameSpaceItem videos;
    videos.SetSpecialFolder(CSIDL_MYVIDEO);
    SelectInCombo(videos);
    SetDirectory(videos.GetPath());

    AddAnchor(kMediaListId, kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom);
    AddAnchor(kUpButtonId, kAnchorTop | kAnchorRight);
    AddAnchor(kFolderComboId, kAnchorLeft | kAnchorTop | kAnchorRight);
    AddAnchor(kCaptionId, kAnchorLeft | kAnchorTop | kAnchorRight);
}

std::string CBrowserWnd::CurrentFolder() const {
    return combo_->CurrentPath();
}

void CBrowserWnd::SetDirectory(const std::string& path) {
    if (!list_)
        return;
    VARIANT arg = Text(path);
    DISPPARAMS params{&arg, nullptr, 1, 0};
    list_->Dispatch()->Invoke(kSetDirectory, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    VariantClear(&arg);
}

void CBrowserWnd::SelectInCombo(const CNameSpaceItem& item) {
    combo_->SelectFolder(item.GetPath());
}

void CBrowserWnd::ChooseFolder(const std::string& path) {
    combo_->SelectFolder(path);
    SetDirectory(combo_->CurrentPath());
}

void CBrowserWnd::GoUp() {
    CNameSpaceItem item;
    item.SetLocation(combo_->CurrentLocation());
    item.RemoveLastID(); // the desktop stays the desktop
    SetDirectory(item.GetPath());
    SelectInCombo(item);
}

void CBrowserWnd::OnControlEvent(int control, DISPID id, const DISPPARAMS& args) {
    if (control == kUpButtonId && id == kEventFireClick) {
        GoUp();
    } else if (control == kMediaListId && id == kEventFolderChanged) {
        CNameSpaceItem item;
        item.SetFromPath(ArgText(args, 0));
        SelectInCombo(item); // the list already shows it
    } else if (control == kMediaListId && id == kEventFileOpen) {
        const std::string path = ArgText(args, 0);
        if (!path.empty() && onFileOpen)
            onFileOpen(path);
    }
}

void CBrowserWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FromColorRef(kBackground));
    p.setPen(FromColorRef(kFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace fenmarrow
