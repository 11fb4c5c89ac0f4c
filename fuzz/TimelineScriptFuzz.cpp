// The timeline script reader on arbitrary text: every line is parsed (and refused or accepted)
// without reading outside the text; with no engine registered the build step then fails cleanly.
#include "TimelineScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ComPtr<ITimeline> timeline;
    ravelin::script::ScriptError error;
    HRESULT hr = ravelin::script::BuildTimeline(text, nullptr, timeline.GetAddressOf(), &error);
    if (SUCCEEDED(hr) != bool(timeline))
        __builtin_trap();
    if (timeline)
        timeline->Clear();
    LONGLONG units = 0;
    ravelin::script::ParseSeconds(text, &units);
    return 0;
}
