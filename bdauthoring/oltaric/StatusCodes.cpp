// Status code texts, exactly as they appear in LogFile.txt (some end in a space on purpose).
#include "StatusCodes.h"

#include <cstdio>

namespace oltaric {
namespace {

struct CodeText {
    std::int32_t code;
    const char* text;
};

constexpr CodeText kTexts[] = {
    {1001, "Authoring starts ..."},
    {1005, "Building Title is in process ..."},
    {1011, "Building Index file starts ..."},
    {1012, "Start building m2ts stream ..."},
    {1015, "Building Index file is complete ..."},
    {1016, "M2TS muxing is in process ..."},
    {1021, "Building MovieObject file starts ..."},
    {1025, "Building MovieObject file is completed ..."},
    {1031, "Building Clip Information file starts ..."},
    {1035, "Building Clip Information file is completed"},
    {1041, "Building Play List file starts ..."},
    {1045, "Building Play List file is completed"},
    {1047, "Extension data is added to Index"},
    {1100, "Provided video is in MPEG Transport format"},
    {1110, "Provided video is in M2TS packet format"},
    {1122, "Provided video is in VOB/MPG format"},
    {1160, "Provided video is in elementary AVC format"},
    {1180, "Provided video is in elementary VC-1 format"},
    {1200, "Provided video is in elementary MPEG2 format"},
    {1301, "Provided audio is in AC3 format"},
    {1309, "[INFO] Audio stream is not presented"},
    {1360, "Start building slides ..."},
    {1380, "Start building interactive menu (Still) ..."},
    {1386, "The User Interface Mode is set to ALWAYS-ON Menu"},
    {1387, "The User Interface Mode is set to POP-UP Menu"},
    {1390, "Provided audio is in LPCM format"},
    {1392, "Provided audio is in WAV format"},
    {1394, "Provided audio is in AIFF format"},
    {1396, "Provided audio is in DTS format"},
    {1603, "Start audio packetizing ..."},
    {1702, "Demuxing is in process ..."},
    {1750, "Start building Text Subtitle ..."},
    {1760, "Start Subtitle packetizing ..."},
    {1761, "[INFO] Subtitle stream is not presented"},
    {1762, "Subtitle packetizing is completed ..."},
    {1904, "[ERR] Can't open source M2TS file"},
    {1905, "[ERR] Cannot open input elementary stream"},
    {1906, "[ERR] CRC does not match while verifying PAT packet"},
    {1908, "[ERR] CRC does not match while verifying PMT packet"},
    {1910, "[ERR] Cannot open input transport stream"},
    {1912, "[ERR] Working Buffer overflow"},
    {1920, "[ERR] Can't locate PMT"},
    {1922, "[ERR] Can't locate PAT"},
    {1924, "[ERR] Can't identify Recording_Rate"},
    {1928, "[ERR] Wrong video frame size"},
    {1930, "[ERR] Audio is terminated due to inconsistent frame size"},
    {1932, "[ERR] cannot locate I slice"},
    {1933, "[ERR] cannot locate I frame"},
    {1940, "[ERR] Stream building is terminated due to errors"},
    {1942, "[ERR] No video format is found"},
    {1946, "[ERR] Cannot identify TV System "},
    {1948, "[ERR] Cannot identify Video Format"},
    {1950, "[ERR] Cannot identify Video Frame Rate"},
    {1952, "[ERR] Cannot identify Video Aspect Ratio"},
    {1954, "[ERR] Cannot load class object"},
    {1964, "[ERR] Can't identify video coding type"},
    {1966, "[ERR] Memory allocation fails"},
    {1968, "[ERR] Folder does not contain valid BMP or JPG"},
    {1970, "[ERR] No title entry was found"},
    {1972, "[ERR] Can't locate Sync_Byte in the stream"},
    {1974, "[ERR] Video sequence size exceeds 5,400,000 bytes"},
    {1982, "[ERR] Incorrect value in Payload Unit Start "},
    {1983, "[ERR] Incorrect value in Adaptation Field Control"},
    {1985, "[ERR] Can't identify transport stream header byte (0x47)"},
    {1989, "[ERR] Cannot identify Menu type ..."},
    {1991, "[ERR] Creating Interface Graphic fails"},
    {1999, "[ERR] Source verification fails "},
    {3003, "Building MPEG I frame ..."},
    {3203, "Decoding JPG stream ..."},
    {3205, "Source picture does not require re-sizing"},
    {3207, "Source picture requires re-sizing"},
    {3218, "Encoding is in process ..."},
    {3501, "Start building Interactive Graphics ..."},
    {3511, "Building Composition Segment is in process ..."},
    {3513, "Composition Segment has been created"},
    {3521, "Building Palette Definition Segment is in process ..."},
    {3523, "Palette Definition Segment has been created"},
    {3531, "Building Object Definition Segment is in process ..."},
    {3533, "Object Definition Segment has been created ..."},
    {3535, "Building End Display Set Segment is completed ..."},
    {3537, "Constructing color palette is in process ..."},
    {3539, "Building button sound stream ..."},
    {3541, "Building button sound stream is completed"},
    {3543, "[WARNING] Cannot identify button sound file"},
    {3545, "[WARNING] Incorrect WAV attribute"},
    {3547, "Provided audio is in Enhanced AC3 format (DD+)"},
    {3901, "[ERR] Can't open picture file"},
    {3902, "[ERR] Picture format is neither JPG nor BMP"},
    {3905, "[ERR] Can't find the re-mapping size"},
    {3907, "[ERR] Can't locate bitmap file"},
    {3915, "[ERR] Encoder encounters errors"},
    {3917, "[ERR] Cannot open raw I frame data file "},
    {3953, "[ERR] Building Interactive Composition Segment fails"},
    {3955, "[ERR] Building Palette Definition Segment fails"},
    {3957, "[ERR] Building Object Definition Segment fails"},
    {3959, "[ERR] Building End Display Set Segment fails"},
    {3961, "[ERR] Cannot find any valid image file"},
    {4901, "[ERR] Cannot open input VOB/MPG stream"},
    {4907, "[ERR] Cannot open subtitle file"},
    {4909, "[ERR] Palette table is full"},
    {4911, "[ERR] BMP width is larger than video frame width"},
    {4913, "[ERR] Build End of Display Set Segment failed"},
    {4915, "[ERR] Build Presentation Composition Segment failed"},
    {4917, "[ERR] Build Object Definition Segment failed"},
    {4919, "[ERR] Build Palette Definition Segment failed"},
    {4921, "[Err] Build Window Definition Segment failed"},
    {4923, "[ERR] Build Presentation Composition Segment failed"},
    {4925, "[ERR] Cannot open BMP file"},
    {4927, "[ERR] Cannot locate Subtitle File marker"},
    {4929, "[ERR] Error in time stamp in subtitle file"},
    {4931, "[ERR] fail to open ES audio file"},
    {4935, "[ERR] fail to locate AIFF header"},
    {4937, "[ERR] fail to locate WAV header"},
    {4939, "[ERR] fail to locate DTS header"},
    {4941, "[ERR] fail to locate AC3 header"},
    {8000, "Disc image creation starts ..."},
    {8001, "Image file build is selected"},
    {8002, "Image file build is not selected"},
    {8011, "Image file to be built in compliance with UDF 2.50"},
    {8012, "Building image is in process ..."},
    {8015, "Image file has been built"},
    {8092, "[ERR] Can't open Entry file"},
    {8094, "[ERR] No file entry being made"},
    {8096, "[ERR] Incorrect block size"},
    {8800, "Process fails "},
    {8900, "Process has been terminated by user"},
    {9000, "Authoring is completed"},
};

} // namespace

const char* StatusText(std::int32_t code) {
    for (const auto& e : kTexts)
        if (e.code == code)
            return e.text;
    return nullptr;
}

const char* ImageProcessFailsText() { return "Process fails"; }

std::string FormatStatusLine(std::int32_t code, const char* text) {
    char line[512];
    int n = std::snprintf(line, sizeof line, "\t%s - Code %04d\r\n", text ? text : "", int(code));
    if (n < 0)
        return {};
    return std::string(line, std::size_t(n) < sizeof line ? std::size_t(n) : sizeof line - 1);
}

} // namespace oltaric
