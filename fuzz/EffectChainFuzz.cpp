// The effect chain value reader on arbitrary bytes: the chain's effects are stand-ins whose Load
// reads as many bytes as their class identifier's first byte says (and fails for 0xFF), so every
// entry length the block can claim is exercised; nothing may be read outside the block.
#include "EffectChainValue.h"

#include "core/ComObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class FuzzEffect final : public core::ComObject<IAudioEffect> {
public:
    explicit FuzzEffect(std::uint8_t bytes) : bytes_(bytes) {}
    STDMETHODIMP ProcessBlock(SAFEARRAY*, SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP Flush(SAFEARRAY**) override { return E_NOTIMPL; }
    STDMETHODIMP GetPages(CAUUID*) override { return E_NOTIMPL; }
    STDMETHODIMP StreamStart() override { return S_OK; }
    STDMETHODIMP SetFormat(long, long) override { return S_OK; }
    STDMETHODIMP Save(IStream*) override { return E_NOTIMPL; }
    STDMETHODIMP Load(IStream* stream) override {
        if (bytes_ == 0xFF)
            return E_FAIL;
        std::vector<std::uint8_t> buf(bytes_);
        ULONG read = 0;
        return stream->Read(buf.data(), ULONG(buf.size()), &read);
    }
    STDMETHODIMP GetSize(ULONG* size) override {
        *size = bytes_;
        return S_OK;
    }

private:
    std::uint8_t bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto create = [](const CLSID& clsid, IAudioEffect** effect) -> HRESULT {
        const std::uint8_t first = reinterpret_cast<const std::uint8_t*>(&clsid)[0];
        if (first == 0xFE)
            return REGDB_E_CLASSNOTREG;
        *effect = core::MakeCom<FuzzEffect>(first).Detach();
        return S_OK;
    };
    const fenmarrow::ChainRead read = fenmarrow::ReadEffectChainValue(data, size, create, 44100, 2);
    // Each entry holds at least a class identifier and an index and lies inside the value.
    for (const fenmarrow::ChainEntryPlace& p : read.places)
        if (p.settingsOffset != p.offset + 20 || p.settingsOffset + p.settingsSize > size)
            __builtin_trap();
    if (read.complete != read.error.empty())
        __builtin_trap();
    return 0;
}
