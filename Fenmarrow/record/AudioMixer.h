// CAudioMixer: the recording line and its level on the ALSA mixer of sound card N (the capture
// sources are the mixer's elements that can capture; "selecting" one turns its capture switch on
// and the others' off; the volume is its capture volume as a fraction of its range). Without a
// card, or a card without such elements, every operation fails and recording still works.
#pragma once

#include <string>
#include <vector>

typedef struct _snd_mixer snd_mixer_t;

namespace fenmarrow {

class CAudioMixer {
public:
    CAudioMixer() { Open(0); }
    ~CAudioMixer();
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    bool Open(int device);
    bool IsOpen() const { return mixer_ != nullptr; }
    void GetSourceNames(std::vector<std::string>& names) const;
    bool SelectSource(const std::string& name);
    std::string GetSelectedSource() const;
    bool GetVolume(int source, float* fraction) const;
    bool SetVolume(int source, float fraction);

private:
    void Close();
    snd_mixer_t* mixer_ = nullptr;
};

} // namespace fenmarrow
