// Base of every source and target device: owner, display name, icon, page, identifier and
// direction, with the two virtual operations every device has.
#pragma once

#include "core/Guid.h"
#include "core/Types.h"

#include "engine/DevicePage.h"
#include <memory>

#include <string>

class CQuenlixDoc;
class CDevicePage;

constexpr int DEVICE_SOURCE = 0;
constexpr int DEVICE_TARGET = 1;

class CBaseDevice {
public:
    explicit CBaseDevice(CQuenlixDoc* doc) : m_pDoc(doc) {}
    virtual ~CBaseDevice();
    CBaseDevice(const CBaseDevice&) = delete;
    CBaseDevice& operator=(const CBaseDevice&) = delete;

    virtual bool IsAvailable() { return true; }
    virtual void OnAppNotify(UINT /*code*/, LPARAM /*param*/) {}
    // Work the device still does in the background for finished tasks; the computer is not
    // powered off while any device has some.
    virtual bool HasBackgroundWork() const { return false; }

    std::string GetName() const { return m_strName; }
    CQuenlixDoc* GetDocument() const { return m_pDoc; }
    int GetIcon() const { return m_nIcon; }
    CDevicePage* GetPage() const { return m_pPage.get(); }
    // The windows give a device its page; the device owns it from then on.
    void SetPage(std::unique_ptr<CDevicePage> page);
    const GUID& GetGuid() const { return m_guid; }
    int GetDirection() const { return m_nDirection; }

protected:
    std::string m_strName;
    CQuenlixDoc* m_pDoc;
    int m_nIcon = 0;
    std::unique_ptr<CDevicePage> m_pPage;
    GUID m_guid = GUID_NULL;
    int m_nDirection = DEVICE_SOURCE;
};
