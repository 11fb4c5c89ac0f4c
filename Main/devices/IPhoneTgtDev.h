// The iPhone target: the iTunes target with the iPhone profile.
#pragma once

#include "devices/ITunesTgtDev.h"

class CIPhoneTgtDev : public CITunesTgtDev {
public:
    explicit CIPhoneTgtDev(CQuenlixDoc* doc);
};
