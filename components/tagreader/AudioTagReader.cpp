// The audio tag reader over libavformat (see AudioTagReader.h).
#include "AudioTagReader.h"

#include "com/Com.h"
#include "core/ComObject.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace tagreader {

namespace {

const char* const kKeys[5] = {"title", "artist", "album", "date", "genre"};

// The container's tag, else the first stream's that has it (Vorbis comments live there).
std::string Tag(const AVFormatContext* ctx, const char* key) {
    if (const AVDictionaryEntry* e = av_dict_get(ctx->metadata, key, nullptr, 0))
        return e->value;
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        if (const AVDictionaryEntry* e = av_dict_get(ctx->streams[i]->metadata, key, nullptr, 0))
            return e->value;
    return {};
}

class CAudioTagReader : public core::ComObject<IAudioTagReader> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        if (!n)
            return E_POINTER;
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetTagStrings(BSTR* title, BSTR* artist, BSTR* album, BSTR* year, BSTR* genre) override {
        BSTR* out[5] = {title, artist, album, year, genre};
        for (BSTR* o : out)
            if (!o)
                return E_POINTER;
        for (int i = 0; i < 5; ++i)
            *out[i] = core::AllocBstrUtf8(tags_[i]);
        return S_OK;
    }
    STDMETHODIMP SetFilename(BSTR path) override {
        tags_ = {};
        return ReadTags(core::BstrToUtf8(path), tags_) ? S_OK : E_FAIL;
    }

private:
    std::array<std::string, 5> tags_;
};

} // namespace

bool ReadTags(const std::string& path, std::array<std::string, 5>& tags) {
    tags = {};
    AVFormatContext* ctx = nullptr;
    if (path.empty())
        return false;
    // Local files only: no other protocol, so a playlist named like a song opens nothing else.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&ctx, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    for (int i = 0; i < 5; ++i)
        tags[i] = Tag(ctx, kKeys[i]);
    avformat_close_input(&ctx);
    return true;
}

void RegisterTagReaderClass() {
    com::RegisterLocalClass(CLSID_AudioTagReader, [](REFIID riid, void** ppv) -> HRESULT {
        auto obj = core::MakeCom<CAudioTagReader>();
        return obj ? obj->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    });
}

} // namespace tagreader
