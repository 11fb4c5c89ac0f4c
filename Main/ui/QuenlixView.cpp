// Main view: painting, layout, mouse handling and the queue timer.
#include "QuenlixView.h"

#include "MissingProgram.h"

#include "CompanionLauncher.h"
#include "DiscInfoWriter.h"
#include "FlatButton.h"
#include "SetupWizard.h"
#include "StatusPanelLayout.h"
#include "UiStrings.h"

#include "engine/BaseDevice.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"
#include "engine/SourceDevice.h"
#include "engine/TargetDevice.h"
#include "engine/UserInterface.h"

#include "registry/ProfileSettings.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <list>

namespace {

constexpr int kPanelHeight = 40; // bitmap 330
constexpr int kTabRowHeight = 72; // bitmap 311

ui::Point At(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

QRect ToQ(const ui::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

} // namespace

CQuenlixView::CQuenlixView(CQuenlixDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_background.LoadFromResource(327);
    m_panelBack.LoadFromResource(330);
    m_rightEnd.LoadFromResource(329);
    m_leftEnd.LoadFromResource(331);
    m_track.LoadFromResource(336);
    m_fill.LoadFromResource(337);
    m_cancel.LoadFromResource(338);
    m_cancelHot.LoadFromResource(339);
    m_tabBox.LoadFromResource(311);
    m_pageFrame.LoadFromResource(310);
    m_leftArrow.LoadFromResource(333);
    m_rightArrow.LoadFromResource(332);

    m_pTransfer = new CFlatButton(this);
    m_pTransfer->setText(QStringLiteral("Transfer"));
    m_pTransfer->SetIcon(314);
    connect(m_pTransfer, &QAbstractButton::clicked, this, [this] { OnTransfer(); });

    m_doc.AddView(this);
    BuildDeviceTabs();
    LayoutPages();
    m_timer.start(100, this);
    setMinimumSize(800, 480);
}

CQuenlixView::~CQuenlixView() {
    m_timer.stop();
    // The devices own their page windows; only the empty pages go with the view.
    for (auto& [dev, page] : m_pages) {
        if (dynamic_cast<QWidget*>(dev->GetPage()) == page)
            page->setParent(nullptr);
    }
    m_doc.RemoveView(this);
}

void CQuenlixView::BuildDeviceTabs() {
    m_source.RemoveAllTabs();
    m_target.RemoveAllTabs();
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    const QFontMetrics fm(font());
    for (const auto& dev : m_doc.GetDevices()) {
        CAlphaBitmap& icon = m_icons[dev->GetName()];
        if (icon.IsEmpty())
            icon.LoadFromResource(dev->GetIcon());
        // Every device has a page, shown or not: its own window, or an empty one.
        if (!m_pages.count(dev.get())) {
            QWidget* page = dynamic_cast<QWidget*>(dev->GetPage());
            if (page)
                page->setParent(this);
            else
                page = new QWidget(this);
            page->hide();
            m_pages[dev.get()] = page;
        }
        if (profile.GetProfileInt("Devices", dev->GetName(), 1) == 0)
            continue;
        const int width = std::max(icon.Width(), fm.horizontalAdvance(QString::fromStdString(dev->GetName())));
        (dev->GetDirection() == DEVICE_SOURCE ? m_source : m_target).AddTab(dev->GetName(), dev->GetGuid(), width);
    }
    // A position past the end of a shortened list moves to its last tab.
    m_source.ClampSelection();
    m_target.ClampSelection();
}

CBaseDevice* CQuenlixView::DeviceOf(const CTabStripModel& strip) const {
    if (!strip.HasSelection())
        return nullptr;
    return m_doc.FindDeviceByGuid(strip.GetSelectedId());
}

CBaseDevice* CQuenlixView::GetSelectedSource() const { return DeviceOf(m_source); }
CBaseDevice* CQuenlixView::GetSelectedTarget() const { return DeviceOf(m_target); }

void CQuenlixView::LayoutPages() {
    const GUID src = m_source.HasSelection() ? m_source.GetSelectedId() : GUID_NULL;
    const GUID tgt = m_target.HasSelection() ? m_target.GetSelectedId() : GUID_NULL;
    for (auto& [dev, page] : m_pages) {
        const bool isSource = dev->GetDirection() == DEVICE_SOURCE && dev->GetGuid() == src;
        const bool isTarget = dev->GetDirection() == DEVICE_TARGET && dev->GetGuid() == tgt;
        if (isSource || isTarget) {
            page->setEnabled(true);
            page->setGeometry(ToQ(PageRect(isSource ? m_layout.sourcePageArea : m_layout.targetPageArea)));
            page->show();
        } else {
            page->hide();
        }
    }
    UpdateTransferButton();
}

void CQuenlixView::UpdateTransferButton() {
    CBaseDevice* s = GetSelectedSource();
    CBaseDevice* t = GetSelectedTarget();
    m_pTransfer->setEnabled(s && t && s->IsAvailable() && t->IsAvailable());
}

void CQuenlixView::OnAppNotify(UINT code, LPARAM param) {
    if (code == NOTIFY_DEVICE_ARRIVAL || code == NOTIFY_DEVICE_REMOVAL) {
        UpdateTransferButton();
    } else if (code == NOTIFY_SELECT_TARGET && param) {
        m_target.SelectById(*reinterpret_cast<const GUID*>(param));
        LayoutPages();
        update();
    }
}

QAbstractButton* CQuenlixView::TransferButton() const {
    return m_pTransfer;
}

void CQuenlixView::OnTransfer() {
    auto* source = dynamic_cast<CSourceDevice*>(GetSelectedSource());
    auto* target = dynamic_cast<CTargetDevice*>(GetSelectedTarget());
    if (!source || !target)
        return;
    CWaitCursor wait;
    m_doc.AddTasks(source, nullptr, target);
}

void CQuenlixView::OnSetupWizard() {
    CSetupWizard wizard(this);
    if (wizard.exec() == QDialog::Accepted) {
        BuildDeviceTabs();
        LayoutPages();
        update();
    }
}

void CQuenlixView::ExportToKelvory() {
    std::string path;
    if (auto* target = dynamic_cast<CTargetDevice*>(GetSelectedTarget())) {
        std::list<std::unique_ptr<CDeviceTitle>> titles;
        if (target->GetTitles(titles)) {
            std::vector<CDeviceTitle> list;
            for (const auto& t : titles)
                list.push_back(*t);
            const std::string file = DiscInfoPath();
            if (WriteDiscInfoFile(file, BuildDiscInfoXml(target->GetVolumeName(), UiText(279).toStdString(), list)))
                path = file;
        }
    }
    bool started = false;
    {
        CWaitCursor wait;
        started = OpenCompanion(kKelvoryCompanion, path);
    }
    if (!started)
        ShowMissingProgram(this, kKelvoryCompanion.program);
}

void CQuenlixView::resizeEvent(QResizeEvent*) {
    m_layout = ComputeViewLayout(width(), height(), kPanelHeight, kTabRowHeight);
    m_pTransfer->setGeometry(ToQ(m_layout.transferButton));
    LayoutPages();
}

void CQuenlixView::mouseMoveEvent(QMouseEvent* e) {
    const ui::Point p = At(e);
    m_source.OnMouseMove(p);
    m_target.OnMouseMove(p);
    if (!m_bIdle)
        m_bCancelHot = m_cancelRect.Contains(p);
    update();
}

void CQuenlixView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const ui::Point p = At(e);
    m_source.OnLButtonDown(p);
    m_target.OnLButtonDown(p);
    if (!m_bIdle && m_cancelRect.Contains(p))
        m_doc.CancelCurrentTask();
    LayoutPages();
    update();
}

void CQuenlixView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer.timerId())
        UpdateStatus();
    else
        QWidget::timerEvent(e);
}

void CQuenlixView::UpdateStatus() {
    bool idle = m_bIdle;
    std::string text;
    float progress = m_fProgress;
    m_doc.ProcessQueue(idle, text, progress);
    if (idle != m_bIdle || text != m_strStatus || progress != m_fProgress) {
        m_bIdle = idle;
        m_strStatus = text;
        m_fProgress = progress;
        update(ToQ(m_layout.statusPanel));
    }
}

void CQuenlixView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_background.DrawStretched(p, 255, m_layout.mainArea, {0, 0, m_background.Width(), m_background.Height()});
    DrawStatusPanel(p);
    DrawStrip(p, m_target, m_layout.targetStrip, m_layout.targetPageArea);
    DrawStrip(p, m_source, m_layout.sourceStrip, m_layout.sourcePageArea);
}

void CQuenlixView::DrawStatusPanel(QPainter& p) {
    const ui::Rect& r = m_layout.statusPanel;
    m_panelBack.DrawStretched(p, 255, r, {0, 0, m_panelBack.Width(), m_panelBack.Height()});
    m_leftEnd.Draw(r.left, r.top, p);
    m_rightEnd.Draw(r.right - m_rightEnd.Width(), r.top, p);
    if (m_bIdle)
        return;
    const CStatusPanelLayout l = ComputeStatusPanelLayout(r, m_fProgress);
    m_cancelRect = l.cancel;
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    QStringList lines = QString::fromStdString(m_strStatus).split('\n');
    for (QString& line : lines)
        line = fm.elidedText(line, Qt::ElideMiddle, l.text.Width());
    p.drawText(ToQ(l.text), Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
    m_track.DrawSkin(20, p, l.track);
    if (!l.fill.IsEmpty())
        m_fill.DrawSkin(20, p, l.fill);
    (m_bCancelHot ? m_cancelHot : m_cancel).Draw(l.cancel.left, l.cancel.top, p);
}

void CQuenlixView::DrawStrip(QPainter& p, CTabStripModel& strip, const ui::Rect& area, const ui::Rect& pageArea) {
    strip.Layout(area, pageArea);
    if (!strip.HasSelection())
        return;
    m_pageFrame.DrawSkin(24, p, pageArea);
    m_tabBox.DrawSkin(24, p, strip.SelectedBox());
    if (strip.ArrowsShown()) {
        DrawTab(p, strip.LeftArrow().rect, &m_leftArrow, {}, strip.LeftArrow().hot);
        DrawTab(p, strip.RightArrow().rect, &m_rightArrow, {}, strip.RightArrow().hot);
    }
    for (int i : strip.DrawOrder()) {
        const CTabEntry& t = strip.Tabs()[static_cast<std::size_t>(i)];
        const auto it = m_icons.find(t.name);
        DrawTab(p, t.rect, it != m_icons.end() ? &it->second : nullptr, QString::fromStdString(t.name), t.hot);
    }
}

void CQuenlixView::DrawTab(QPainter& p, const ui::Rect& r, const CAlphaBitmap* icon, const QString& name, bool hot) {
    const int iw = icon ? icon->Width() : 0;
    const int ih = icon ? icon->Height() : 0;
    const int x = (r.left + r.right - iw) / 2;
    const int y = r.top + 12;
    if (hot) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(212, 232, 255));
        p.drawRoundedRect(QRect(x - 2, y - 2, iw + 4, ih + 4), 1, 1);
        p.restore();
    }
    if (icon)
        icon->Draw(x, y, p);
    p.setPen(Qt::black);
    p.drawText(QRect(r.left, r.top + ih + 16, r.Width(), r.bottom - (r.top + ih + 16)),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
}
