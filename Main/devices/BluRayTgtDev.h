// The Blu-ray target: MPEG-2 video with WAV sound per title (the Blu-ray profiles of the MPEG-2
// handler) collected in its burn folder, authored into a BDMV disc by the Blu-ray engine and
// burnt or written as a UDF image. Transfers are never refused for size; the disc type only sets
// the fill gauge's capacity.
#pragma once

#include "devices/VideoDiscTgtDev.h"

#include <cstdint>
#include <string>

// Capacities of the three disc types, bytes.
inline constexpr std::int64_t kBluRayDisc = 24'220'008'448LL;
std::int64_t BluRayCapacity(int discType);

class CBluRayTgtDev : public CVideoDiscTgtDev {
public:
    explicit CBluRayTgtDev(CQuenlixDoc* doc);

    int GetDiscType() const override { return m_nDiscType; }
    void SetDiscType(int type) override { m_nDiscType = type >= 0 && type <= 2 ? type : 0; }
    std::int64_t GetCapacity() const override { return BluRayCapacity(m_nDiscType); }
    // What the Blu-ray profiles wrote into the burn folder (".mpv" and ".wav"), bytes.
    std::int64_t GetExistingSize() const override;

    // Removes the BDMV and CERTIFICATE trees of an earlier disc, sends the titles and starts the
    // engine's job. False when the engine is missing or refuses the job.
    bool StartBurn(const std::string& target, bool image) override;

protected:
    // The profile is chosen once, at construction.
    void ChooseProfile(CTranscodeTask*) override {}

private:
    int m_nDiscType = 0;
};
