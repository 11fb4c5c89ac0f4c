// Base device: owns its page.
#include "engine/BaseDevice.h"

#include "engine/DevicePage.h"

CBaseDevice::~CBaseDevice() = default;

void CBaseDevice::SetPage(std::unique_ptr<CDevicePage> page) {
    m_pPage = std::move(page);
}
