// The Blu-ray target's page: the burn folder's MPEG-2 videos in listing order as the disc's
// titles, on a Blu-ray disc or a DVD (the disc type sets only the fill gauge's capacity).
#pragma once

#include "VideoDiscTgtPage.h"

class CBluRayTgtDev;

class CBluRayTgtPage : public CVideoDiscTgtPage {
public:
    CBluRayTgtPage(CQuenlixDoc* doc, CBluRayTgtDev* device);

    UINT GetDialogID() const override { return 365; }
};
