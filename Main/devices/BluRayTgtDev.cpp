// Blu-ray target: burn folder, profile, fill size and the start of a burn.
#include "devices/BluRayTgtDev.h"

#include "devices/DiscHelpers.h"
#include "devices/DvdCapacity.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"
#include "handlers/VideoSystem.h"

#include "core/Automation.h"

#include <filesystem>

std::int64_t BluRayCapacity(int discType) {
    switch (discType) {
    case 1:
        return kDvdSingleLayer;
    case 2:
        return kDvdDoubleLayer;
    default:
        return kBluRayDisc;
    }
}

CBluRayTgtDev::CBluRayTgtDev(CQuenlixDoc* doc)
    : CVideoDiscTgtDev(doc, "Blu-Ray Video Burning", CLSID_BluRayDiscEngine, IID_IDiscAuthorBluRay) {
    m_strName = LoadStringText(253);
    m_nIcon = 367;
    m_guid = DEVICEID_BLURAY_TARGET;
    m_strTitleExtension = ".mpv";
    // A change of the video system takes effect at the next start of the program.
    if (IsNtscVideoSystem() && m_handler.GetProfileCount() > 4)
        m_handler.SelectProfile(4);
    else if (m_handler.GetProfileCount() > 3)
        m_handler.SelectProfile(3);
    // The disc's LPCM takes 2, 4, 6 or 8 channels: a mono (or 3- or 5-channel) source would give
    // a WAV the authoring refuses, so every title's sound becomes stereo.
    m_handler.SetExactAudioChannels(2);
}

std::int64_t CBluRayTgtDev::GetExistingSize() const {
    return GetFilesSize(m_strBurnFolder, "mpv") + GetFilesSize(m_strBurnFolder, "wav");
}

bool CBluRayTgtDev::StartBurn(const std::string& target, bool image) {
    if (!m_pEngine)
        return false;
    // An earlier disc's clips, clip information and playlists must not reach the new one.
    std::error_code ec;
    for (const char* tree : {"BDMV", "CERTIFICATE"})
        std::filesystem::remove_all(std::filesystem::path(m_strBurnFolder) / tree, ec);
    SendTitlesToEngine();
    return SUCCEEDED(m_pEngine->Start(core::Bstr::FromUtf8(m_strBurnFolder).Get(), core::Bstr::FromUtf8(target).Get(),
                                      image ? VARIANT_TRUE : VARIANT_FALSE));
}
