// The video DVD target's page: the burn folder's MPEG-2 files (oldest first) as the disc's titles
// on the two DVD disc types, with the capacity check's and the erase question's message boxes.
#pragma once

#include "VideoDiscTgtPage.h"

class CVideoDVDTgtDev;

class CVideoDVDTgtPage : public CVideoDiscTgtPage {
public:
    CVideoDVDTgtPage(CQuenlixDoc* doc, CVideoDVDTgtDev* device);
    ~CVideoDVDTgtPage() override;

    UINT GetDialogID() const override { return 108; }

private:
    CVideoDVDTgtDev* m_pDvd;
};
