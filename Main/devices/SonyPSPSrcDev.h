// The handheld console as a source: the videos in the "VIDEO" folder of a console connected as
// a removable volume. Available while a console is found; the volumes are scanned at start and
// at every device arrival or removal.
#pragma once

#include "engine/SourceDevice.h"

#include <string>

class CSonyPSPSrcDev : public CSourceDevice {
public:
    explicit CSonyPSPSrcDev(CQuenlixDoc* doc);

    bool IsAvailable() override { return m_bConnected; }
    void OnAppNotify(UINT code, LPARAM param) override;
    // The console's video folder (the last one found).
    std::string GetDeviceFolder() const { return m_strVideoFolder; }
    void Scan();

private:
    std::string m_strVideoFolder;
    bool m_bConnected = false;
};
