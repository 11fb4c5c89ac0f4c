// Reading and writing the effect chain value through memory streams.
#include "EffectChainValue.h"

#include "com/Com.h"
#include "core/Guid.h"
#include "core/MemoryStream.h"

#include <cstring>
#include <memory>

namespace fenmarrow {
namespace {

std::string EntryText(int n) {
    return "efecto " + std::to_string(n);
}

ULONGLONG Position(IStream* stream) {
    ULARGE_INTEGER now{};
    LARGE_INTEGER zero{};
    return SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &now)) ? now.QuadPart : ~0ULL;
}

} // namespace

int AvailableEffectIndex(const std::string& name) {
    for (std::size_t i = 0; i < kAvailableEffects.size(); ++i)
        if (name == kAvailableEffects[i].name)
            return int(i);
    return -1;
}

HRESULT CreateEffectByClass(const CLSID& clsid, IAudioEffect** effect) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, uuidof<IAudioEffect>(), reinterpret_cast<void**>(effect));
}

ChainRead ReadEffectChainValue(const BYTE* value, std::size_t size, const EffectCreator& create, long sampleRate,
                               long channels) {
    ChainRead r;
    auto fail = [&r](int entry, std::string why) {
        r.complete = false;
        r.failedEntry = entry;
        r.error = entry > 0 ? EntryText(entry) + ": " + why : why;
        return r;
    };
    if (!value || size == 0)
        return r;
    if (size < 4)
        return fail(0, "el valor de efectos tiene " + std::to_string(size) + " bytes, menos que su tamaño");
    std::uint32_t total = 0;
    std::memcpy(&total, value, 4);
    if (total == 0 || total == 4)
        return r;
    if (total < 4)
        return fail(0, "el tamaño del valor de efectos (" + std::to_string(total) + ") no es válido");
    if (total > size)
        return fail(0, "el valor de efectos declara " + std::to_string(total) + " bytes y solo tiene " +
                           std::to_string(size));
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    buffer->bytes.assign(value, value + total);
    ComPtr<IStream> stream = core::MakeCom<core::CMemoryStream>(buffer, 4);
    std::size_t position = 4;
    for (int n = 1; position < total; ++n) {
        if (total - position < 20)
            return fail(n, "la entrada tiene " + std::to_string(total - position) +
                               " bytes, menos que su identificador de clase y su índice");
        CLSID clsid{};
        std::int32_t index = 0;
        std::memcpy(&clsid, value + position, 16);
        std::memcpy(&index, value + position + 16, 4);
        if (index < 0 || index >= std::int32_t(kAvailableEffects.size()))
            return fail(n, "el índice " + std::to_string(index) + " está fuera de 0-3");
        ComPtr<IAudioEffect> effect;
        if (!create || FAILED(create(clsid, effect.GetAddressOf())) || !effect)
            return fail(n, "la clase " + core::GuidToString(clsid) + " es desconocida");
        LARGE_INTEGER at{};
        at.QuadPart = LONGLONG(position + 20);
        if (FAILED(stream->Seek(at, STREAM_SEEK_SET, nullptr)))
            return fail(n, "no se puede leer la entrada");
        effect->SetFormat(sampleRate, channels);
        const HRESULT loaded = effect->Load(stream.Get());
        const ULONGLONG after = Position(stream.Get());
        if (FAILED(loaded) || after > total || after < position + 20)
            return fail(n, "los ajustes de " + std::string(kAvailableEffects[std::size_t(index)].name) +
                               " no se pueden leer (terminan más allá del valor o están dañados)");
        r.places.push_back({position, position + 20, std::size_t(after) - position - 20});
        r.entries.push_back({clsid, std::move(effect), index});
        position = std::size_t(after);
    }
    return r;
}

HRESULT WriteEffectChainValue(const std::vector<EFFECTINFO>& chain, std::vector<BYTE>& value) {
    auto buffer = std::make_shared<core::CMemoryStream::Buffer>();
    buffer->bytes.assign(4, 0);
    ComPtr<IStream> stream = core::MakeCom<core::CMemoryStream>(buffer, 4);
    for (const EFFECTINFO& e : chain) {
        ULONG written = 0;
        stream->Write(&e.clsid, 16, &written);
        stream->Write(&e.index, 4, &written);
        if (!e.effect)
            return E_POINTER;
        if (HRESULT hr = e.effect->Save(stream.Get()); FAILED(hr))
            return hr;
    }
    std::lock_guard lock(buffer->lock);
    const std::uint32_t total = std::uint32_t(buffer->bytes.size());
    std::memcpy(buffer->bytes.data(), &total, 4);
    value = buffer->bytes;
    return S_OK;
}

bool GetEffectChainValue(IAbstractData* track, std::vector<BYTE>& value) {
    value.clear();
    std::uint32_t total = 0;
    if (!track || FAILED(track->GetData(DATAKEY_TRACK_EFFECTS, reinterpret_cast<BYTE*>(&total), 4)))
        return false;
    if (total <= 4) {
        value.resize(4);
        std::memcpy(value.data(), &total, 4);
        return true;
    }
    value.resize(total);
    if (FAILED(track->GetData(DATAKEY_TRACK_EFFECTS, value.data(), long(total)))) {
        value.resize(4); // only the size field can be had
        return false;
    }
    return true;
}

HRESULT SetEffectChainValue(IAbstractData* track, const std::vector<BYTE>& value) {
    if (!track)
        return E_POINTER;
    return track->SetData(DATAKEY_TRACK_EFFECTS, const_cast<BYTE*>(value.data()), long(value.size()));
}

std::string ChainReadMessage(long track, const ChainRead& read) {
    return "pista " + std::to_string(track) + ", " + read.error;
}

} // namespace fenmarrow
