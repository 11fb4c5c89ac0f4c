// Video DVD target page.
#include "VideoDVDTgtPage.h"

#include "devices/VideoDVDTgtDev.h"

#include <QMessageBox>

CVideoDVDTgtPage::CVideoDVDTgtPage(CQuenlixDoc* doc, CVideoDVDTgtDev* device)
    : CVideoDiscTgtPage(doc, device, {"DVD Capa Simple DVD-5", "DVD Doble Capa DVD-9"}, true),
      m_pDvd(device) {
    m_pDvd->askOkCancel = [this](const std::string& text) {
        return QMessageBox::question(this, QString(), QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    m_pDvd->askYesNo = [this](const std::string& text) {
        return QMessageBox::critical(this, QString(), QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
}

CVideoDVDTgtPage::~CVideoDVDTgtPage() {
    m_pDvd->askOkCancel = nullptr;
    m_pDvd->askYesNo = nullptr;
}
