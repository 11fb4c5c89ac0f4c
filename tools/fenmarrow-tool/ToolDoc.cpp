// Audio clips for the tool's document: a decoded clip object bound to an audio source.
#include "ToolDoc.h"

#include "DecodedAudioClip.h"

#include "com/Com.h"
#include "core/Automation.h"

namespace fenmarrow::tool {

ComPtr<ITimelineSource> CToolDoc::ImportAudio(const std::string& path) {
    ComPtr<IUnknown> clip;
    ComPtr<IAudioSource> audio;
    if (FAILED(ravelin::tool::CreateDecodedAudioClip(path, clip.GetAddressOf())) ||
        FAILED(com::CreateInstance(CLSID_AudioSource, audio)) || FAILED(audio->Create(clip.Get())))
        return CVideoDoc::ImportAudio(path); // reports the file
    core::Bstr name = core::Bstr::FromUtf8(path);
    audio->SetSourceFilename(name);
    return ComPtr<IUnknown>(audio.Get()).As<ITimelineSource>();
}

} // namespace fenmarrow::tool
