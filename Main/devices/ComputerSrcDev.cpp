// Computer source device.
#include "devices/ComputerSrcDev.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

CComputerSrcDev::CComputerSrcDev(CQuenlixDoc* doc) : CSourceDevice(doc) {
    m_strName = LoadStringText(197);
    m_nIcon = 312;
    m_guid = DEVICEID_COMPUTER_SOURCE;
}
