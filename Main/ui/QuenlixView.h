// The main window's only view: background picture, the source and target tab strips with the
// selected devices' pages under them, the Transfer button between them and the status panel
// along the bottom. Its 100 ms timer serves the document's transfer queue.
#pragma once

#include "AlphaBitmap.h"
#include "TabStripModel.h"
#include "ViewLayout.h"

#include "engine/DocumentView.h"

#include <QBasicTimer>
#include <QWidget>

#include <map>
#include <string>

class QAbstractButton;

class CQuenlixDoc;
class CBaseDevice;
class CFlatButton;

class CQuenlixView : public QWidget, public IDocumentView {
public:
    explicit CQuenlixView(CQuenlixDoc& doc, QWidget* parent = nullptr);
    ~CQuenlixView() override;

    void OnAppNotify(UINT code, LPARAM param) override;
    CBaseDevice* GetSelectedSource() const;
    CBaseDevice* GetSelectedTarget() const;
    // Tabs of the devices the profile does not hide; the strips keep their positions.
    void BuildDeviceTabs();
    void LayoutPages();
    void UpdateTransferButton();
    // Commands of the view.
    void OnSetupWizard();
    void ExportToKelvory();

    CTabStripModel& SourceStrip() { return m_source; }
    CTabStripModel& TargetStrip() { return m_target; }
    QAbstractButton* TransferButton() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    void UpdateStatus();
    void OnTransfer();
    void DrawStrip(QPainter& p, CTabStripModel& strip, const ui::Rect& area, const ui::Rect& pageArea);
    void DrawTab(QPainter& p, const ui::Rect& r, const CAlphaBitmap* icon, const QString& name, bool hot);
    void DrawStatusPanel(QPainter& p);
    CBaseDevice* DeviceOf(const CTabStripModel& strip) const;

    CQuenlixDoc& m_doc;
    CTabStripModel m_source;
    CTabStripModel m_target;
    CViewLayout m_layout;
    CFlatButton* m_pTransfer = nullptr;
    QBasicTimer m_timer;
    std::map<const CBaseDevice*, QWidget*> m_pages;
    std::map<std::string, CAlphaBitmap> m_icons; // by device name
    CAlphaBitmap m_background, m_panelBack, m_rightEnd, m_leftEnd, m_track, m_fill, m_cancel, m_cancelHot;
    CAlphaBitmap m_tabBox, m_pageFrame, m_leftArrow, m_rightArrow;
    // What the status panel shows.
    bool m_bIdle = true;
    std::string m_strStatus;
    float m_fProgress = 0;
    bool m_bCancelHot = false;
    ui::Rect m_cancelRect;
};
