// The controls' property streams read from arbitrary bytes by every available control class;
// what loads saves again, and that saved stream loads back and saves the same bytes.
#include "ClassTable.h"

#include "activex/Control.h"
#include "core/Stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const ax::ClassDesc* c : controls::Classes()) {
        if (!c->create)
            continue;
        ComPtr<IPersistStreamInit> control;
        if (FAILED(c->create(uuidof<IPersistStreamInit>(), control.GetVoidAddress())))
            continue;
        ComPtr<IStream> in = core::CreateMemoryStream(data, size);
        if (FAILED(control->Load(in.Get())))
            continue;
        ComPtr<IStream> out = core::CreateMemoryStream();
        if (FAILED(control->Save(out.Get(), TRUE)))
            __builtin_trap();
        out->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        ComPtr<IPersistStreamInit> again;
        if (FAILED(c->create(uuidof<IPersistStreamInit>(), again.GetVoidAddress())) || FAILED(again->Load(out.Get())))
            __builtin_trap();
        ComPtr<IStream> second = core::CreateMemoryStream();
        if (FAILED(again->Save(second.Get(), TRUE)) || core::StreamContents(second.Get()) != core::StreamContents(out.Get()))
            __builtin_trap();
    }
    return 0;
}
