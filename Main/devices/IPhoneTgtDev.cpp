// iPhone target device.
#include "devices/IPhoneTgtDev.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

CIPhoneTgtDev::CIPhoneTgtDev(CQuenlixDoc* doc) : CITunesTgtDev(doc) {
    m_strName = LoadStringText(261);
    m_nIcon = 371;
    m_guid = DEVICEID_IPHONE_TARGET;
    SelectVideoProfile(3);
}
