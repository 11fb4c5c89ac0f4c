// Fuzz target: information files of a video DVD. The input is read as a title set information
// file (parsed, then turned into titles with labels and descriptors), as a video manager file and
// as a title descriptor.
#include "dvd/DvdNavReader.h"
#include "dvd/VmgIfo.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    dvd::CTitleSetInfo set("/fuzz/VIDEO_TS/VTS_01_0.IFO");
    std::vector<std::unique_ptr<dvd::CTitleInfo>> titles;
    if (dvd::CDvdNavReader::ReadTitles(file, set, titles)) {
        for (const auto& t : titles) {
            dvd::CTitleInfo back{std::string_view(t->GetDescriptor())};
            if (back.ranges != t->ranges || back.palette != t->palette)
                __builtin_trap();
            (void)set.GetAudioLabel(t->audioIndex);
        }
    }
    // The same bytes as a title descriptor.
    dvd::CTitleInfo fromText{std::string_view(reinterpret_cast<const char*>(data), size)};
    (void)fromText.GetDescriptor();
    dvd::VmgIfo vmg;
    std::string error;
    dvd::ParseVmgIfo(file, vmg, error);
    return 0;
}
