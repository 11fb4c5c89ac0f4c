// Base of the device pages' windows: a child widget of the main view that the device owns. It
// anchors its child controls to its edges, fills itself the first time it is shown, and never
// closes on Enter or Escape. Its background is the strip's page frame behind it.
#pragma once

#include "AnchorLogic.h"

#include "engine/DevicePage.h"

#include <QWidget>

#include <map>

class CQuenlixDoc;

class CDevicePageWnd : public QWidget, public CDevicePage {
public:
    explicit CDevicePageWnd(CQuenlixDoc* doc);

    bool HasWindow() const override { return true; }
    UINT GetDialogID() const override { return 0; }
    // Fills the page when it is shown the first time.
    virtual void OnFirstShow() {}

    // Anchors a child with the ANCHOR_* flags at its current place in the page.
    void AddAnchor(QWidget* child, int flags);
    bool FirstShowDone() const { return !m_bFirstShow; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

    CQuenlixDoc* m_pDoc;

private:
    CAnchorLogic m_anchors;
    std::map<int, QWidget*> m_children;
    bool m_bFirstShow = true;
};
