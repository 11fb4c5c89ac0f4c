// The audio tag reader stand-in: given a file, the five tag strings title, artist, album, year
// and genre, read through libavformat's metadata (ID3, MP4 atoms, Vorbis comments, WAV INFO).
// Absent tags, and files that cannot be opened, give empty strings.
#pragma once

#include "com/Dispatch.h"
#include "core/Automation.h"

#include <array>
#include <string>

inline constexpr CLSID CLSID_AudioTagReader = MakeGuid("E0E38925-4864-4E36-B7C9-6C908F5289FF");

struct IAudioTagReader : IDispatch {
    static constexpr IID kIID = MakeGuid("51572A2E-726A-41C9-81F2-3895CF7618C1");
    STDMETHOD(GetTagStrings)(BSTR* title, BSTR* artist, BSTR* album, BSTR* year, BSTR* genre) PURE;
    // E_FAIL (tags emptied) when the file cannot be opened as media.
    STDMETHOD(SetFilename)(BSTR path) PURE;
};
SUITE_DEFINE_IID(IAudioTagReader);

namespace tagreader {
// The five tags of a file; false when it cannot be opened.
bool ReadTags(const std::string& utf8Path, std::array<std::string, 5>& tags);
// Puts the reader into this program's class table.
void RegisterTagReaderClass();
} // namespace tagreader
