// iPod and iPhone targets' common part.
#include "devices/ITunesTgtDev.h"

#include "devices/FileOutput.h"
#include "devices/LibraryHandOff.h"

#include "engine/Notifications.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include "system/KnownFolders.h"

#include <sys/stat.h>

namespace {

const char* const kLibraryMissing =
    "No se ha podido abrir iTunes. Descargue e instale iTunes. Los archivos se han copiado a %s y los podrá "
    "transferir manualmente en cuanto iTunes esté instalado correctamente.";
const char* const kSyncFailed = "Los archivos se han añadido a iTunes, pero se produjo un error durante la "
                                "sincronización. Puede encontrar sus archivos en la carpeta %s.";
const char* const kAddFailed =
    "No se han podido añadir los archivos a iTunes. Puede encontrar sus archivos en la carpeta %s.";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Stands the folder into a text with one "%s".
std::string WithFolder(const char* text, const std::string& folder) {
    std::string s(text);
    const std::size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, folder);
    return s;
}

// What the user is told about one file; nothing when it reached the library and the player.
std::string ReportFor(const std::string& path, HRESULT result, bool added) {
    if (result == S_OK)
        return {};
    const std::string folder = FolderOf(path);
    if (result == S_FALSE)
        return WithFolder(kLibraryMissing, folder);
    return WithFolder(added ? kSyncFailed : kAddFailed, folder);
}

} // namespace

CITunesTgtDev::CITunesTgtDev(CQuenlixDoc* doc)
    : CTargetDevice(doc), m_pVideoHandler(new CMPEG4TargetHandler), m_pAudioHandler(new CM4ATargetHandler),
      m_pHandOff(std::make_unique<LibraryHandOff>([](const std::string& path, HRESULT result, bool added) {
          // The text alone crosses to the user-interface thread: it outlives this device.
          std::string text = ReportFor(path, result, added);
          if (!text.empty())
              UI().Post([text = std::move(text)] { ShowErrorMessage(text, false); });
      })) {
    std::string videos;
    if (SUCCEEDED(sys::GetKnownFolder(CSIDL_MYVIDEO, videos)) || !videos.empty()) {
        mkdir(videos.c_str(), 0777);
        SetDeviceFolder(videos + "/iTunes");
    }
}

CITunesTgtDev::~CITunesTgtDev() = default;

void CITunesTgtDev::SetDeviceFolder(const std::string& folder) {
    m_strFolder = folder;
    if (!folder.empty())
        mkdir(folder.c_str(), 0777); // a failure shows when the output cannot be written
}

void CITunesTgtDev::SelectVideoProfile(int index) {
    if (m_pVideoHandler->GetProfileCount() > index)
        m_pVideoHandler->SelectProfile(index);
}

HRESULT CITunesTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    if (!task)
        return E_FAIL;
    m_pChosen = task->IsAudioOnly() ? static_cast<CTargetHandler*>(m_pAudioHandler.get()) : m_pVideoHandler.get();
    return PrepareFileOutput(m_pChosen, m_strFolder, task);
}

HRESULT CITunesTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    return CompleteFileOutput(m_pChosen, task);
}

void CITunesTgtDev::OnAppNotify(UINT code, LPARAM param) {
    // Only tasks that completed are announced as finished: a failed or cancelled one adds nothing.
    if (code != NOTIFY_TASK_FINISHED || !param)
        return;
    auto* task = dynamic_cast<CTranscodeTask*>(reinterpret_cast<ITask*>(param));
    if (!task || !task->GetTarget() || task->GetTarget()->GetGuid() != GetGuid())
        return;
    AddToITunes(task->GetOutputPath());
}

void CITunesTgtDev::AddToITunes(const std::string& path) {
    m_pHandOff->Submit(path);
}

bool CITunesTgtDev::HasBackgroundWork() const {
    return m_pHandOff->IsBusy();
}

void CITunesTgtDev::WaitForLibrary() {
    m_pHandOff->WaitUntilIdle();
}
