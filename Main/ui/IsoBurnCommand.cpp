// The ISO image burning command.
#include "IsoBurnCommand.h"

#include "AudioCDTgtPage.h"
#include "BurnProgressDlg.h"
#include "SelectBurnerDlg.h"
#include "UiStrings.h"

#include "devices/AudioCdText.h"
#include "devices/VideoDVDTgtDev.h"
#include "engine/DeviceIds.h"
#include "engine/QuenlixDoc.h"
#include "engine/UserInterface.h"

#include "com/Com.h"

#include <QFileDialog>

ComPtr<IDiscAuthor> CreateVideoDvdEngine() {
    ComPtr<IDiscAuthor> engine;
    if (FAILED(CoCreateInstance(CLSID_DvdDiscEngine, nullptr, CLSCTX_ALL, IID_IDiscAuthorDvd, engine.GetVoidAddress())))
        return nullptr;
    return engine;
}

ComPtr<IDiscAuthor> VideoDvdTargetEngine(CQuenlixDoc* doc) {
    if (doc)
        if (auto* target = dynamic_cast<CVideoDVDTgtDev*>(doc->FindDeviceByGuid(DEVICEID_VIDEODVD_TARGET));
            target && target->GetEngine())
            return ComPtr<IDiscAuthor>(target->GetEngine());
    return CreateVideoDvdEngine();
}

bool BurnIsoImage(IDiscAuthor* engine, const std::string& isoPath, const std::string& drive,
                  const std::function<bool(const discengines::EngineJobSlots&)>& runProgress) {
    // Empty texts travel as null BSTRs.
    core::Bstr iso = isoPath.empty() ? core::Bstr() : core::Bstr::FromUtf8(isoPath);
    core::Bstr target = drive.empty() ? core::Bstr() : core::Bstr::FromUtf8(drive);
    if (FAILED(engine->BurnImage(iso.Get(), target.Get()))) {
        UI().MessageBox("El grabador está ocupado con otro trabajo.", MessageIcon::Error);
        return false;
    }
    if (!runProgress(discengines::JobSlotsOf(engine)))
        return false;
    UI().MessageBox(IsoBurntText(), MessageIcon::None);
    return true;
}

void OnBurnIsoImage(QWidget* parent, CQuenlixDoc* doc) {
    const QString file = QFileDialog::getOpenFileName(parent, AppText("Abrir"), QString(),
                                                      AppText("Archivos de imagen ISO (*.iso)"));
    if (file.isEmpty())
        return;
    ComPtr<IDiscAuthor> engine = VideoDvdTargetEngine(doc);
    if (!engine) {
        UI().ShowMissingComponent(DiscEngineMissingText(), "");
        return;
    }
    CSelectBurnerDlg choose(engine.Get(), parent);
    if (choose.exec() != QDialog::Accepted)
        return;
    BurnIsoImage(engine.Get(), file.toStdString(), choose.GetDrive(), [parent](const discengines::EngineJobSlots& job) {
        CBurnProgressDlg progress(job, parent);
        progress.exec();
        return progress.Succeeded();
    });
}
