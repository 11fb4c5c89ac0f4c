// The import filters of the audio engine as the editing program finds them: the class identifiers
// listed under HKEY_LOCAL_MACHINE "Software\Pellix\Fenmarrow\Import Filters" (REG_SZ values whose
// text is a class identifier; anything else is skipped, names of any length are read), the filter
// that will read a file (the accepting filter of the highest priority, the first listed on a tie,
// never one of negative priority) and the file-dialog filter text built from their descriptions.
#pragma once

#include "audioengine/AudioEngine.h"
#include "core/ComPtr.h"

#include <string>
#include <utility>
#include <vector>

namespace fenmarrow {

std::vector<CLSID> ListImportFilterClasses();

// The filter that will read `path`, or null. Filters whose class cannot be created are skipped.
ComPtr<IAudioImportFilter> FindImportFilter(const std::string& path);

// One entry of a file dialog's filter: display text and pattern ("*.wav;*.flac").
using FileFilterEntry = std::pair<std::string, std::string>;

// The audio dialog's entries: all known files, each filter's description with its patterns,
// all files.
std::vector<FileFilterEntry> AudioImportFilterEntries();
// The same as the platform's filter text: "display|pattern|" per entry.
std::string BuildAudioImportFilter();
// The video dialog's entries (string 133).
std::vector<FileFilterEntry> VideoImportFilterEntries();
// Entries as "display|pattern|" joined.
std::string JoinFilterText(const std::vector<FileFilterEntry>& entries);

// Whether the file's extension is one of the audio filters' patterns (without regard to case).
bool HasAudioExtension(const std::string& path);

} // namespace fenmarrow
