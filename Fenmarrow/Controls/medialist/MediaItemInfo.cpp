// Details texts of the media browser's items (see MediaItemInfo.h).
#include "medialist/MediaItemInfo.h"

#include "AudioTagReader.h"
#include "com/Com.h"
#include "core/Automation.h"
#include "editing/MediaDet.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/Uuids.h"

#include <cstdio>
#include <cstring>

namespace controls::medialist {

namespace {

std::string VideoInfo(const std::string& path) {
    long width = 0, height = 0;
    double length = 0;
    editing::RegisterEditingClasses();
    ComPtr<IMediaDet> det;
    if (SUCCEEDED(CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, uuidof<IMediaDet>(),
                                   det.GetVoidAddress())) &&
        SUCCEEDED(det->put_Filename(core::Bstr::FromUtf8(path)))) {
        long streams = 0;
        det->get_OutputStreams(&streams);
        for (long i = 0; i < streams; ++i) {
            if (FAILED(det->put_CurrentStream(i)))
                continue;
            AM_MEDIA_TYPE mt{};
            if (SUCCEEDED(det->get_StreamMediaType(&mt))) {
                if (mt.formattype == FORMAT_VideoInfo && mt.pbFormat && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) {
                    VIDEOINFOHEADER vih;
                    std::memcpy(&vih, mt.pbFormat, sizeof vih);
                    width = vih.bmiHeader.biWidth;
                    height = vih.bmiHeader.biHeight;
                }
                FreeMediaType(mt);
            }
        }
        det->get_StreamLength(&length);
    }
    char text[128];
    std::snprintf(text, sizeof text, "Size:\t%ldx%ld\nLength:\t%.2f seconds", width, height, length);
    return text;
}

std::string AudioInfo(const std::string& path) {
    static const bool registered = [] {
        tagreader::RegisterTagReaderClass();
        return true;
    }();
    (void)registered;
    ComPtr<IAudioTagReader> reader;
    if (FAILED(CoCreateInstance(CLSID_AudioTagReader, nullptr, CLSCTX_INPROC_SERVER, uuidof<IAudioTagReader>(),
                                reader.GetVoidAddress())))
        return {};
    // A file the reader cannot open keeps its description empty.
    if (FAILED(reader->SetFilename(core::Bstr::FromUtf8(path))))
        return {};
    core::Bstr tags[5];
    if (FAILED(reader->GetTagStrings(&tags[0], &tags[1], &tags[2], &tags[3], &tags[4])))
        return {};
    return "Title:\t" + tags[0].ToUtf8() + "\nArtist:\t" + tags[1].ToUtf8();
}

} // namespace

std::string MediaItemInfo(const std::string& path, ItemKind kind) {
    switch (kind) {
    case kVideo: return VideoInfo(path);
    case kFolder: return "Folder";
    default: return AudioInfo(path);
    }
}

} // namespace controls::medialist
