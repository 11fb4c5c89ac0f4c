// The interactive composition segment of one menu page.
#include "IgComposition.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace oltaric {
namespace {

void U16(std::vector<std::uint8_t>& d, unsigned v) {
    d.push_back(std::uint8_t(v >> 8));
    d.push_back(std::uint8_t(v));
}

// Neighbours, buttons and objects: 255 in the record means none (0xFFFF in the segment).
unsigned Ref(std::uint16_t v) { return v == 255 ? 0xFFFF : v; }

std::string Lower(const std::string& s) {
    std::string r = s;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return r;
}

} // namespace

int UserInterfaceModel(const std::string& videoName) {
    static const std::array<const char*, 5> names{"popup_menu", "popup menu", "popupmenu", "pop-up menu",
                                                  "pop-upmenu"};
    const std::string n = Lower(videoName);
    for (const char* p : names)
        if (n == p)
            return 1;
    return 0;
}

std::uint32_t ObjectDecodeTicks(int width, int height) {
    std::uint64_t v = std::uint64_t(width) * std::uint64_t(height) * 90000;
    return std::uint32_t((v + 7999999) / 8000000);
}

std::vector<std::uint8_t> InteractiveComposition(const AuthoringTitle& title, int frameRateCode, int streamModel,
                                                 int uiModel, std::uint32_t compositionTimeOut,
                                                 std::vector<std::string>* commandLines) {
    std::vector<std::uint8_t> body; // what follows interactive_composition_length
    body.push_back(std::uint8_t((streamModel ? 0x80 : 0) | (uiModel ? 0x40 : 0)));
    if (!streamModel) {
        for (int i = 0; i < 2; ++i) {
            body.push_back(0);
            U16(body, compositionTimeOut >> 16);
            U16(body, compositionTimeOut & 0xFFFF);
        }
    }
    body.insert(body.end(), {0, 0, 0}); // user time-out duration
    body.push_back(1);                  // one page
    body.push_back(0);                  // page id
    body.push_back(0);                  // page version
    body.insert(body.end(), 8, 0);      // UO mask table
    body.insert(body.end(), 4, 0);      // in- and out-effects: no windows, no effects
    body.push_back(0);                  // animation frame rate code
    U16(body, Ref(title.Default_Button_Selected));
    U16(body, Ref(title.Default_Button_Activated));
    body.push_back(0); // palette id
    const int buttons = std::min<int>(title.Button_Count, kMaxButtons);
    body.push_back(std::uint8_t(buttons));
    for (int b = 0; b < buttons; ++b) {
        const AuthoringButton& k = title.Button[b];
        U16(body, k.Button_ID); // the button's own group
        body.push_back(1);
        U16(body, k.Button_ID);
        U16(body, k.Button_Numeric_Select_Value);
        body.push_back(k.Auto_Action ? 0x80 : 0);
        U16(body, k.Position_Horizontal);
        U16(body, k.Position_Vertical);
        U16(body, Ref(k.Adjacent_Upper));
        U16(body, Ref(k.Adjacent_Lower));
        U16(body, Ref(k.Adjacent_Left));
        U16(body, Ref(k.Adjacent_Right));
        U16(body, Ref(k.Normal_Button_Image_ID_First));
        U16(body, Ref(k.Normal_Button_Image_ID_Last));
        body.push_back(k.Normal_Repeat_Flag ? 0x80 : 0);
        body.push_back(k.Selected_Button_Sound_ID);
        U16(body, Ref(k.Selected_Button_Image_ID_First));
        U16(body, Ref(k.Selected_Button_Image_ID_Last));
        body.push_back(k.Selected_Repeat_Flag ? 0x80 : 0);
        body.push_back(k.Activated_Button_Sound_ID);
        U16(body, Ref(k.Activated_Button_Image_ID_First));
        U16(body, Ref(k.Activated_Button_Image_ID_Last));
        const int commands = std::min<int>(k.Command_Count, kMaxButtonCommands);
        U16(body, unsigned(commands));
        for (int c = 0; c < commands; ++c) {
            const std::uint8_t* x = k.Command[c].bytes;
            body.insert(body.end(), x, x + 12);
            if (commandLines) {
                char line[96];
                std::snprintf(line, sizeof line,
                              "\tCommand - %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x\r\n", x[0],
                              x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11]);
                commandLines->push_back(line);
            }
        }
    }

    std::vector<std::uint8_t> d;
    U16(d, 1920);
    U16(d, 1080);
    d.push_back(std::uint8_t((frameRateCode & 0x0F) << 4));
    U16(d, 0);             // composition number
    d.push_back(0x80);     // epoch start
    d.push_back(0xC0);     // first and last in sequence
    d.push_back(std::uint8_t(body.size() >> 16));
    U16(d, unsigned(body.size() & 0xFFFF));
    d.insert(d.end(), body.begin(), body.end());
    return d;
}

} // namespace oltaric
