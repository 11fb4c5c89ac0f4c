// The capture side of the ALSA simple mixer.
#include "AudioMixer.h"

#include <alsa/asoundlib.h>

#include <cmath>

namespace fenmarrow {
namespace {

std::vector<snd_mixer_elem_t*> Sources(snd_mixer_t* mixer) {
    std::vector<snd_mixer_elem_t*> out;
    if (!mixer)
        return out;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e))
        if (snd_mixer_selem_is_active(e) && (snd_mixer_selem_has_capture_switch(e) || snd_mixer_selem_has_capture_volume(e)))
            out.push_back(e);
    return out;
}

} // namespace

CAudioMixer::~CAudioMixer() {
    Close();
}

void CAudioMixer::Close() {
    if (mixer_)
        snd_mixer_close(mixer_);
    mixer_ = nullptr;
}

bool CAudioMixer::Open(int device) {
    Close();
    snd_mixer_t* m = nullptr;
    const std::string card = "hw:" + std::to_string(device);
    if (snd_mixer_open(&m, 0) < 0)
        return false;
    if (snd_mixer_attach(m, card.c_str()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 ||
        snd_mixer_load(m) < 0) {
        snd_mixer_close(m);
        return false;
    }
    mixer_ = m;
    return true;
}

void CAudioMixer::GetSourceNames(std::vector<std::string>& names) const {
    for (snd_mixer_elem_t* e : Sources(mixer_))
        names.emplace_back(snd_mixer_selem_get_name(e));
}

bool CAudioMixer::SelectSource(const std::string& name) {
    bool found = false;
    for (snd_mixer_elem_t* e : Sources(mixer_)) {
        if (!snd_mixer_selem_has_capture_switch(e))
            continue;
        const bool on = name == snd_mixer_selem_get_name(e);
        found |= on;
        snd_mixer_selem_set_capture_switch_all(e, on ? 1 : 0);
    }
    return found;
}

std::string CAudioMixer::GetSelectedSource() const {
    for (snd_mixer_elem_t* e : Sources(mixer_)) {
        int on = 0;
        if (snd_mixer_selem_has_capture_switch(e) &&
            snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on)
            return snd_mixer_selem_get_name(e);
    }
    return {};
}

bool CAudioMixer::GetVolume(int source, float* fraction) const {
    const auto s = Sources(mixer_);
    if (!fraction || source < 0 || std::size_t(source) >= s.size() || !snd_mixer_selem_has_capture_volume(s[std::size_t(source)]))
        return false;
    long lo = 0, hi = 0, v = 0;
    snd_mixer_elem_t* e = s[std::size_t(source)];
    if (snd_mixer_selem_get_capture_volume_range(e, &lo, &hi) < 0 || hi <= lo ||
        snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &v) < 0)
        return false;
    *fraction = float(v - lo) / float(hi - lo);
    return true;
}

bool CAudioMixer::SetVolume(int source, float fraction) {
    const auto s = Sources(mixer_);
    if (source < 0 || std::size_t(source) >= s.size() || !snd_mixer_selem_has_capture_volume(s[std::size_t(source)]))
        return false;
    long lo = 0, hi = 0;
    snd_mixer_elem_t* e = s[std::size_t(source)];
    if (snd_mixer_selem_get_capture_volume_range(e, &lo, &hi) < 0 || hi <= lo)
        return false;
    return snd_mixer_selem_set_capture_volume_all(e, lo + long(double(hi - lo) * double(fraction))) == 0;
}

} // namespace fenmarrow
