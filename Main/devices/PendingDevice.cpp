// Placeholder devices.
#include "devices/PendingDevice.h"

#include "engine/StringTable.h"

CPendingSourceDevice::CPendingSourceDevice(CQuenlixDoc* doc, UINT nameId, const GUID& id, int icon)
    : CSourceDevice(doc) {
    m_strName = LoadStringText(nameId);
    m_guid = id;
    m_nIcon = icon;
}

CPendingTargetDevice::CPendingTargetDevice(CQuenlixDoc* doc, UINT nameId, const GUID& id, int icon)
    : CTargetDevice(doc) {
    m_strName = LoadStringText(nameId);
    m_guid = id;
    m_nIcon = icon;
}
