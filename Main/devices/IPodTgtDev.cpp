// iPod target device.
#include "devices/IPodTgtDev.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

CIPodTgtDev::CIPodTgtDev(CQuenlixDoc* doc) : CITunesTgtDev(doc) {
    m_strName = LoadStringText(245);
    m_nIcon = 319;
    m_guid = DEVICEID_IPOD_TARGET;
    SelectVideoProfile(2);
}
