// The WMV handler's graph: decoders into the ASF writer configured from the profile template
// (with the picture size put in), checked with ffprobe; and the profile parsing.
#include "AsfWriterFilter.h"
#include "DecoderFilter.h"
#include "DemultiplexerFilter.h"
#include "Fixtures.h"
#include "TestGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace codecs;
using namespace codecs::test;

namespace {

// The handler's profile template, with the size placeholders already replaced.
std::u16string Profile(int w, int h) {
    std::string t =
        "<profile version=\"524288\" storageformat=\"1\" name=\"Custom VBR for Broadband.\" "
        "description=\"Custom VBR content that is quality constrained.\">\r"
        " <streamconfig majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" "
        "streamname=\"Audio Stream\" inputname=\"Audio\" bitrate=\"64040\" bufferwindow=\"-1\" "
        "reliabletransport=\"0\" decodercomplexity=\"\" rfc1766langid=\"de\">\r"
        "  <wmmediatype subtype=\"{00000161-0000-0010-8000-00AA00389B71}\" bfixedsizesamples=\"1\" "
        "btemporalcompression=\"0\" lsamplesize=\"1487\">\r"
        "   <waveformatex wFormatTag=\"353\" nChannels=\"2\" nSamplesPerSec=\"44100\" "
        "nAvgBytesPerSec=\"8005\" "
        "nBlockAlign=\"1487\" wBitsPerSample=\"16\" codecdata=\"008800000F00792E0000\"/>\r"
        "  </wmmediatype>\r </streamconfig>\r"
        " <streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"2\" "
        "streamname=\"Video Stream\" inputname=\"Video\" bitrate=\"0\" bufferwindow=\"-1\" "
        "reliabletransport=\"1\" "
        "decodercomplexity=\"\" rfc1766langid=\"de\" vbrenabled=\"1\" vbrquality=\"97\" bitratemax=\"0\" "
        "bufferwindowmax=\"0\">\r"
        "  <videomediaprops maxkeyframespacing=\"100000000\" quality=\"0\"/>\r"
        "  <wmmediatype subtype=\"{32564D57-0000-0010-8000-00AA00389B71}\" bfixedsizesamples=\"0\" "
        "btemporalcompression=\"1\" lsamplesize=\"0\">\r"
        "   <videoinfoheader dwbitrate=\"1\" dwbiterrorrate=\"0\" avgtimeperframe=\"333333\">\r"
        "    <rcsource left=\"0\" top=\"0\" right=\"%width%\" bottom=\"%height%\"/>\r"
        "    <rctarget left=\"0\" top=\"0\" right=\"%width%\" bottom=\"%height%\"/>\r"
        "    <bitmapinfoheader biwidth=\"%width%\" biheight=\"%height%\" biplanes=\"1\" bibitcount=\"24\" "
        "bicompression=\"WMV2\" bisizeimage=\"0\" bixpelspermeter=\"0\" biypelspermeter=\"0\" "
        "biclrused=\"0\" "
        "biclrimportant=\"0\"/>\r"
        "   </videoinfoheader>\r  </wmmediatype>\r </streamconfig>\r"
        " <dataunitextension extensionsystemid=\"{1B1EE554-F9EA-4BC8-821A-376B74E4C4B8}\" "
        "extensiondatasize=\"2\" "
        "extensionsysteminfo=\"\"/>\r"
        "</profile>\r";
    for (auto [key, value] : {std::pair<std::string, int>{"%width%", w}, {"%height%", h}})
        for (size_t p; (p = t.find(key)) != std::string::npos;)
            t.replace(p, key.size(), std::to_string(value));
    return std::u16string(t.begin(), t.end());
}

template <typename T, typename... A> ComPtr<IBaseFilter> Make(A&&... a) {
    ComPtr<T> f = core::MakeCom<T>(std::forward<A>(a)...);
    return ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(f.Get()));
}

TEST(WmProfile, ReadsTheTemplatesStreams) {
    WmProfileStreams s;
    std::u16string xml = Profile(640, 480);
    ASSERT_EQ(ParseWmProfile(std::string(xml.begin(), xml.end()), &s), S_OK);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.sampleRate, 44100);
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.audioBitrate, 64040);
    EXPECT_EQ(s.vbrQuality, 97);
    EXPECT_EQ(ParseWmProfile("<notaprofile/>", &s), NS_E_INVALID_DATA);
    EXPECT_EQ(ParseWmProfile("<profile", &s), NS_E_INVALID_DATA);
}

TEST(AsfWriter, WmvHandlerGraph) {
    ComPtr<CTestGraph> g = core::MakeCom<CTestGraph>();
    ComPtr<CTestFileSource> s = core::MakeCom<CTestFileSource>();
    ASSERT_EQ(s->Load(Fixture("h264aac.mp4")), S_OK);
    ComPtr<IBaseFilter> source(static_cast<IBaseFilter*>(s.Get()));
    g->AddFilter(source, nullptr);
    auto demux = Make<CDemultiplexerFilter>(DemuxFamily::Mp4);
    auto vdec = Make<CDecoderFilter>(CDecoderFilter::Kind::Avc);
    auto adec = Make<CDecoderFilter>(CDecoderFilter::Kind::Aac);
    auto writer = Make<CAsfWriterFilter>();
    for (IBaseFilter* f : {demux.Get(), vdec.Get(), adec.Get(), writer.Get()})
        g->AddFilter(f, nullptr);

    ComPtr<IWMProfileManager> manager;
    ASSERT_EQ(WMCreateProfileManager(manager.GetAddressOf()), S_OK);
    std::string out = OutputPath("handler.wmv");
    ComPtr<IFileSinkFilter> sink;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress()), S_OK);
    std::u16string name(out.begin(), out.end());
    ASSERT_EQ(sink->SetFileName(name.c_str(), nullptr), S_OK);
    ComPtr<IConfigAsfWriter> config;
    ASSERT_EQ(writer->QueryInterface(IID_IConfigAsfWriter, config.GetVoidAddress()), S_OK);
    ComPtr<IWMProfile> profile;
    ASSERT_EQ(manager->LoadProfileByData(Profile(640, 480).c_str(), profile.GetAddressOf()), S_OK);
    ASSERT_EQ(config->ConfigureFilterUsingProfile(profile), S_OK);

    ASSERT_EQ(g->Connect(source, u"Output", demux, u"Input"), S_OK);
    ASSERT_EQ(g->Connect(demux, u"Video", vdec, u"In"), S_OK);
    ASSERT_EQ(g->Connect(demux, u"Audio", adec, u"In"), S_OK);
    ASSERT_EQ(g->Connect(vdec, u"Out", writer, u"Video Input 01"), S_OK);
    ASSERT_EQ(g->Connect(adec, u"Out", writer, u"Audio Input 01"), S_OK);
    HRESULT hr;
    ASSERT_EQ(g->RunToEnd(1, &hr), EC_COMPLETE) << core::DescribeHResult(hr);
    auto p = Probe(out);
    EXPECT_EQ(p["format.format_name"], "asf");
    EXPECT_EQ(p["video.codec_name"], "wmv2");
    EXPECT_EQ(p["video.width"], "640");
    EXPECT_EQ(p["video.height"], "480");
    EXPECT_EQ(p["audio.codec_name"], "wmav2");
    EXPECT_EQ(p["audio.sample_rate"], "44100");
    EXPECT_NEAR(std::atof(p["format.duration"].c_str()), 2.0, 0.15);
}

TEST(AsfWriter, UnwritableLocationAborts) {
    ComPtr<CTestGraph> g = core::MakeCom<CTestGraph>();
    ComPtr<CTestFileSource> s = core::MakeCom<CTestFileSource>();
    ASSERT_EQ(s->Load(Fixture("h264aac.mp4")), S_OK);
    ComPtr<IBaseFilter> source(static_cast<IBaseFilter*>(s.Get()));
    g->AddFilter(source, nullptr);
    auto demux = Make<CDemultiplexerFilter>(DemuxFamily::Mp4);
    auto adec = Make<CDecoderFilter>(CDecoderFilter::Kind::Aac);
    auto writer = Make<CAsfWriterFilter>();
    for (IBaseFilter* f : {demux.Get(), adec.Get(), writer.Get()})
        g->AddFilter(f, nullptr);
    ComPtr<IFileSinkFilter> sink;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, sink.GetVoidAddress()), S_OK);
    ASSERT_EQ(sink->SetFileName(u"/proc/no-such-dir/out.wmv", nullptr), S_OK);
    ASSERT_EQ(g->Connect(source, u"Output", demux, u"Input"), S_OK);
    ASSERT_EQ(g->Connect(demux, u"Audio", adec, u"In"), S_OK);
    ASSERT_EQ(g->Connect(adec, u"Out", writer, u"Audio Input 01"), S_OK);
    HRESULT hr;
    EXPECT_EQ(g->RunToEnd(1, &hr), EC_ERRORABORT);
    EXPECT_TRUE(FAILED(hr));
}

} // namespace
