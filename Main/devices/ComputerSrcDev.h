// The computer as a source: media files from its folders, through the default source side.
#pragma once

#include "engine/SourceDevice.h"

class CComputerSrcDev : public CSourceDevice {
public:
    explicit CComputerSrcDev(CQuenlixDoc* doc);
};
