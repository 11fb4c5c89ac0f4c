// CdBurnerEngine: burns WAV files as an audio CD. Each track is checked when it is added and
// again at Start (44.1 kHz, 16-bit, stereo PCM, at most 99 tracks, the total within the medium);
// Start's argument is the index of the chosen burner in the engine's list. Real drives and stdio:
// drives are written through libburn (CD-DA tracks in SAO), cue: drives as a CUE/BIN image. The
// track list is cleared when a job ends, whatever its result.
#pragma once

#include "EngineSlots.h"

#include "core/ComObject.h"

#include <string>
#include <vector>

namespace discengines {

class CCdBurnerEngine : public core::ComObject<IAudioCdBurner> {
public:
    SUITE_DISC_DISPATCH_IMPL
    SUITE_DISC_JOB_IMPL(slots_)
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP AddTrack(BSTR wavFile) override;
    STDMETHODIMP Start(int burner) override;

private:
    std::mutex lock_;
    std::vector<std::string> tracks_;
    EngineSlots slots_; // last: waits for the worker before the tracks go
};

} // namespace discengines
