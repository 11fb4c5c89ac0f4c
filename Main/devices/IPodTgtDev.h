// The iPod target: the iTunes target with the iPod profile.
#pragma once

#include "devices/ITunesTgtDev.h"

class CIPodTgtDev : public CITunesTgtDev {
public:
    explicit CIPodTgtDev(CQuenlixDoc* doc);
};
