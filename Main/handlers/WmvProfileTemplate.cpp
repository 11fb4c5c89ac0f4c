// The Windows Media profile template and its size substitution.
#include "handlers/WmvProfileTemplate.h"

const std::string& WmvProfileTemplate() {
    static const std::string text =
        "<profile version=\"524288\" storageformat=\"1\" name=\"Custom VBR for Broadband.\" "
        "description=\"Custom VBR content that is quality constrained.\">\r"
        "  <streamconfig majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" "
        "streamname=\"Audio Stream\" inputname=\"Audio\" bitrate=\"64040\" bufferwindow=\"-1\" "
        "reliabletransport=\"0\" decodercomplexity=\"\" rfc1766langid=\"de\">\r"
        "    <wmmediatype subtype=\"{00000161-0000-0010-8000-00AA00389B71}\" bfixedsizesamples=\"1\" "
        "btemporalcompression=\"0\" lsamplesize=\"1487\">\r"
        "      <waveformatex wFormatTag=\"353\" nChannels=\"2\" nSamplesPerSec=\"44100\" "
        "nAvgBytesPerSec=\"8005\" nBlockAlign=\"1487\" wBitsPerSample=\"16\" "
        "codecdata=\"008800000F00792E0000\"/>\r"
        "    </wmmediatype>\r"
        "  </streamconfig>\r"
        "  <streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"2\" "
        "streamname=\"Video Stream\" inputname=\"Video\" bitrate=\"0\" bufferwindow=\"-1\" "
        "reliabletransport=\"1\" decodercomplexity=\"\" rfc1766langid=\"de\" vbrenabled=\"1\" "
        "vbrquality=\"97\" bitratemax=\"0\" bufferwindowmax=\"0\">\r"
        "    <videomediaprops maxkeyframespacing=\"100000000\" quality=\"0\"/>\r"
        "    <wmmediatype subtype=\"{32564D57-0000-0010-8000-00AA00389B71}\" bfixedsizesamples=\"0\" "
        "btemporalcompression=\"1\" lsamplesize=\"0\">\r"
        "      <videoinfoheader dwbitrate=\"1\" dwbiterrorrate=\"0\" avgtimeperframe=\"333333\">\r"
        "        <rcsource left=\"0\" top=\"0\" right=\"%width%\" bottom=\"%height%\"/>\r"
        "        <rctarget left=\"0\" top=\"0\" right=\"%width%\" bottom=\"%height%\"/>\r"
        "        <bitmapinfoheader biwidth=\"%width%\" biheight=\"%height%\" biplanes=\"1\" "
        "bibitcount=\"24\" bicompression=\"WMV2\" bisizeimage=\"0\" bixpelspermeter=\"0\" "
        "biypelspermeter=\"0\" biclrused=\"0\" biclrimportant=\"0\"/>\r"
        "      </videoinfoheader>\r"
        "    </wmmediatype>\r"
        "    <dataunitextension extensionsystemid=\"{1B1EE554-F9EA-4BC8-821A-376B74E4C4B8}\" "
        "extensiondatasize=\"2\" extensionsysteminfo=\"\"/>\r"
        "  </streamconfig>\r"
        "</profile>\r";
    return text;
}

std::string MakeWmvProfileText(long width, long height) {
    std::string text = WmvProfileTemplate();
    auto replaceAll = [&](const std::string& key, const std::string& value) {
        for (std::size_t pos = text.find(key); pos != std::string::npos;
             pos = text.find(key, pos + value.size()))
            text.replace(pos, key.size(), value);
    };
    replaceAll("%width%", std::to_string(width));
    replaceAll("%height%", std::to_string(height));
    return text;
}
