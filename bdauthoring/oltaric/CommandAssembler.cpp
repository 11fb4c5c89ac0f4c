// Navigation command assembler: a table of the 51 commands (name, error text, keys) and one
// builder per command group that lays out the 12 bytes. Argument parsing follows the script's
// rules: at most 11 pairs, values of at most 19 characters accumulated as decimal digits without
// a digit test, 8-bit keys keeping their low byte, flags taking 1 when the last character is
// above '0'. Operand values of the compare and set groups keep all 32 bits.
#include "CommandAssembler.h"

#include <array>
#include <cstring>

namespace oltaric {
namespace {

enum class KeyKind { Num, Num8, Flag };

struct KeySpec {
    const char* name;
    KeyKind kind;
    const char* alias = nullptr; // a second accepted spelling
};

constexpr int kMaxKeys = 8;
constexpr std::size_t kMaxCommandText = 199;
constexpr std::size_t kMaxDecoderText = 51;

struct Values {
    std::array<std::uint32_t, kMaxKeys> v{};
    std::array<bool, kMaxKeys> present{};
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

struct ParseResult {
    bool missingEquals = false;
    std::size_t valueChars = 0;
};

// The pair loop shared by the commands and the two decoders. `accMask` bounds plain numbers.
ParseResult ParsePairs(std::string_view rest, const KeySpec* keys, int keyCount, int maxPairs,
                       std::size_t maxValue, std::uint32_t accMask, Values& out) {
    ParseResult r;
    int pairs = 0;
    while (!rest.empty() && pairs < maxPairs) {
        std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) {
            r.missingEquals = true;
            return r;
        }
        std::string_view key = rest.substr(0, eq);
        int index = -1;
        for (int k = 0; k < keyCount; ++k)
            if (EqualNoCase(key, keys[k].name) || (keys[k].alias && EqualNoCase(key, keys[k].alias))) {
                index = k;
                break;
            }
        if (index < 0)
            break; // an unknown key ends the parsing
        std::string_view after = rest.substr(eq + 1);
        std::size_t comma = after.find(',');
        std::string_view value = after.substr(0, comma);
        if (value.size() > maxValue)
            value = value.substr(0, maxValue);
        std::uint32_t acc = 0;
        if (keys[index].kind == KeyKind::Flag) {
            acc = (!value.empty() && value.back() > '0') ? 1u : 0u;
        } else {
            for (char c : value)
                acc = acc * 10u + std::uint32_t(std::int32_t(c) - '0');
            acc &= keys[index].kind == KeyKind::Num8 ? 0xFFu : accMask;
        }
        out.v[std::size_t(index)] = acc;
        out.present[std::size_t(index)] = true;
        r.valueChars += value.size();
        rest = comma == std::string_view::npos ? std::string_view() : after.substr(comma + 1);
        ++pairs;
    }
    return r;
}

using Bytes = std::uint8_t[12];

void Put16(Bytes& b, int pos, std::uint32_t v) {
    b[pos] = std::uint8_t(v >> 8);
    b[pos + 1] = std::uint8_t(v);
}
void PutR12(Bytes& b, int pos, std::uint32_t r) {
    b[pos] = std::uint8_t((r >> 8) & 0x0F);
    b[pos + 1] = std::uint8_t(r);
}
void Put32(Bytes& b, int pos, std::uint32_t v) {
    b[pos] = std::uint8_t(v >> 24);
    b[pos + 1] = std::uint8_t(v >> 16);
    b[pos + 2] = std::uint8_t(v >> 8);
    b[pos + 3] = std::uint8_t(v);
}
void Head(Bytes& b, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    b[0] = b0;
    b[1] = b1;
    b[2] = b2;
    b[3] = b3;
}

enum class Group {
    Fixed,        // no keys: header bytes only
    OneOperand,   // value or register in bytes 6-7 (branch group, enable/disable button)
    TitleOperand, // as OneOperand, immediate titles count from 1 on the disc
    TwoOperands,  // play item / play mark
    Compare,
    Set,
    AudioStream,
    TextStStream,
    TextStDisplay,
    IgStream,
    AngleStream,
    NvTimer,
    ButtonPage,
    SecondaryVideo,
    SecondaryAudio,
    PipTextSt,
};

struct CommandSpec {
    const char* name;
    const char* error; // nullptr: "Syntax Error in " + name
    Group group;
    std::uint8_t b0, b1Imm, b1Reg, b2, b3;
    std::array<KeySpec, kMaxKeys> keys;
    int keyCount;
    std::uint8_t option; // compare and set option
};

constexpr KeySpec N(const char* n) { return {n, KeyKind::Num}; }
constexpr KeySpec N8(const char* n) { return {n, KeyKind::Num8}; }
constexpr KeySpec F(const char* n) { return {n, KeyKind::Flag}; }

#define K(...) std::array<KeySpec, kMaxKeys>{__VA_ARGS__}
#define CMP(nm, opt)                                                                                              \
    {nm, "Syntax Error in VM_Compare", Group::Compare, 0x48, 0, 0, 0, 0,                                          \
     K(N("Value_Operand1"), N("Value_Operand2"), F("REG_Flag_Operand1"), F("REG_Flag_Operand2"),                  \
       F("REG_PSR_Flag_Operand1"), F("REG_PSR_Flag_Operand2"), N("GPR_No_Operand1"),                              \
       KeySpec{"GPR_No_Operand_2", KeyKind::Num, "GPR_No_Operand2"}),                                             \
     8, opt}
#define SET(nm, opt)                                                                                              \
    {nm, "Syntax Error in VM_Set", Group::Set, 0x50, 0, 0, 0, 0,                                                  \
     K(N("Source_Value"), F("REG_Flag_Source"), N("GPR_No_Source"), N("GPR_No_Destination")), 4, opt}

const CommandSpec kCommands[] = {
    {"VM_Branch_Nop", nullptr, Group::Fixed, 0x00, 0x00, 0x00, 0, 0, {}, 0, 0},
    {"VM_Branch_GoTo", nullptr, Group::OneOperand, 0x20, 0x81, 0x01, 0, 0, K(N("CmdID"), F("REG_Flag"), N("GPR_No_CmdID")), 3, 0},
    {"VM_Branch_Break", nullptr, Group::Fixed, 0x00, 0x02, 0x02, 0, 0, {}, 0, 0},
    {"VM_Branch_JumpObject", nullptr, Group::OneOperand, 0x21, 0x80, 0x00, 0, 0, K(N("MObjID"), F("REG_Flag"), N("GPR_No_MObjID")), 3, 0},
    {"VM_Branch_JumpTitle", nullptr, Group::TitleOperand, 0x21, 0x81, 0x01, 0, 0, K(N("TitleID"), F("REG_Flag"), N("GPR_No_TitleID")), 3, 0},
    {"VM_Branch_CallObject", nullptr, Group::OneOperand, 0x21, 0x82, 0x02, 0, 0, K(N("MObjID"), F("REG_Flag"), N("GPR_No_MObjID")), 3, 0},
    {"VM_Branch_CallTitle", "Syntax Error in VM_CallTitle", Group::TitleOperand, 0x21, 0x83, 0x03, 0, 0, K(N("TitleID"), F("REG_Flag"), N("GPR_No_TitleID")), 3, 0},
    {"VM_Branch_Resume", nullptr, Group::Fixed, 0x01, 0x04, 0x04, 0, 0, {}, 0, 0},
    {"VM_Branch_Play_List", nullptr, Group::OneOperand, 0x22, 0x80, 0x00, 0, 0, K(N("ListID"), F("REG_Flag"), N("GPR_No_ListID")), 3, 0},
    {"VM_Branch_Play_Item", nullptr, Group::TwoOperands, 0x42, 0xC1, 0x01, 0, 0, K(N("ListID"), N("ItemID"), F("REG_Flag"), N("GPR_No_ListID"), N("GPR_No_ItemID")), 5, 0},
    {"VM_Branch_Play_Mark", nullptr, Group::TwoOperands, 0x42, 0xC2, 0x02, 0, 0, K(N("ListID"), N("MarkID"), F("REG_Flag"), N("GPR_No_ListID"), N("GPR_No_MarkID")), 5, 0},
    {"VM_Branch_Terminate", nullptr, Group::Fixed, 0x02, 0x03, 0x03, 0, 0, {}, 0, 0},
    {"VM_Branch_Link_Item", nullptr, Group::OneOperand, 0x22, 0x84, 0x04, 0, 0, K(N("ItemID"), F("REG_Flag"), N("GPR_No_ItemID")), 3, 0},
    {"VM_Branch_Link_Mark", nullptr, Group::OneOperand, 0x22, 0x85, 0x05, 0, 0, K(N("MarkID"), F("REG_Flag"), N("GPR_No_MarkID")), 3, 0},
    CMP("VM_Compare_BC", 1),
    CMP("VM_Compare_EQ", 2),
    CMP("VM_Compare_NE", 3),
    CMP("VM_Compare_GE", 4),
    CMP("VM_Compare_GT", 5),
    CMP("VM_Compare_LE", 6),
    CMP("VM_Compare_LT", 7),
    SET("VM_Set_Move", 1),
    SET("VM_Set_Swap", 2),
    SET("VM_Set_Add", 3),
    SET("VM_Set_Sub", 4),
    SET("VM_Set_Mul", 5),
    SET("VM_Set_Div", 6),
    SET("VM_Set_Mod", 7),
    SET("VM_Set_Rnd", 8),
    SET("VM_Set_And", 9),
    SET("VM_Set_Or", 10),
    SET("VM_Set_Xor", 11),
    SET("VM_Set_Bit_Set", 12),
    SET("VM_Set_Bit_Clear", 13),
    SET("VM_Set_Shift_Left", 14),
    SET("VM_Set_Shift_Right", 15),
    {"VM_SetSystem_Set_Audio_Stream", nullptr, Group::AudioStream, 0x51, 0x80, 0x00, 0, 0x01, K(N8("AudioNo"), F("REG_Flag"), N("GPR_No_AudioNo")), 3, 0},
    {"VM_SetSystem_Set_TextST_Stream", nullptr, Group::TextStStream, 0x51, 0x80, 0x00, 0, 0x01, K(N("TextST_No"), F("REG_Flag"), N("GPR_No_TextST_No")), 3, 0},
    {"VM_SetSystem_Set_TextST_Display", "Syntax Error in VM_SetSystem_Set_TextST_Flag", Group::TextStDisplay, 0x51, 0x80, 0x80, 0, 0x01, K(F("Display_Flag")), 1, 0},
    {"VM_SetSystem_Set_IG_Stream", nullptr, Group::IgStream, 0x51, 0x40, 0x00, 0, 0x01, K(N8("IGNo"), F("REG_Flag"), N("GPR_No_IGNo")), 3, 0},
    {"VM_SetSystem_Set_Angle_Stream", nullptr, Group::AngleStream, 0x51, 0x40, 0x00, 0, 0x01, K(N8("AngleNo"), F("REG_Flag"), N("GPR_No_AngleNo")), 3, 0},
    {"VM_SetSystem_SetNVTimer", nullptr, Group::NvTimer, 0x51, 0xC0, 0x00, 0, 0x02, K(N8("MObjID"), N("TimeValue"), F("REG_Flag"), N("GPR_No_MObjID"), N("GPR_No_TimeValue")), 5, 0},
    {"VM_SetSystem_SetButton_Page", nullptr, Group::ButtonPage, 0x51, 0xC0, 0x00, 0, 0x03, K(N8("PageID"), N("Selected_ButtonID"), F("REG_Flag"), N("GPR_No_PageID"), N("GPR_No_Selected_ButtonID")), 5, 0},
    {"VM_SetSystem_EnableButton", nullptr, Group::OneOperand, 0x31, 0x80, 0x00, 0, 0x04, K(N("ButtonID"), F("REG_Flag"), N("GPR_No_ButtonID")), 3, 0},
    {"VM_SetSystem_DisableButton", nullptr, Group::OneOperand, 0x31, 0x80, 0x00, 0, 0x05, K(N("ButtonID"), F("REG_Flag"), N("GPR_No_ButtonID")), 3, 0},
    {"VM_SetSystem_SetSecondary_Video", "Syntax Error in VM_SetSystem_Set_SecondaryVideo", Group::SecondaryVideo, 0x51, 0x80, 0x00, 0, 0x06, K(N8("VideoNo"), F("Display_Flag"), N8("Video_Size"), F("Video_Size_Flag"), F("REG_Flag"), N("GPR_No_Video")), 6, 0},
    {"VM_SetSystem_SetSecondary_Audio", "Syntax Error in VM_SetSystem_Set_SecondaryAudio", Group::SecondaryAudio, 0x51, 0x40, 0x00, 0, 0x06, K(N8("AudioNo"), F("Display_Flag"), F("REG_Flag_Audio"), N("GPR_No_Audio")), 4, 0},
    {"VM_SetSystem_Set_Pip_TestST", "Syntax Error in VM_SetSystem_Set_PipTextST", Group::PipTextSt, 0x51, 0x40, 0x00, 0, 0x06, K(N("Pip_TextST_No"), F("Display_Flag"), F("Valid_Flag"), F("REG_Flag"), N("GPR_No_Pip_TextST")), 5, 0},
    {"VM_SetSystem_PopUpMenu_Off", nullptr, Group::Fixed, 0x11, 0x00, 0x00, 0, 0x07, {}, 0, 0},
    {"VM_SetSystem_Still_On", nullptr, Group::Fixed, 0x11, 0x00, 0x00, 0, 0x08, {}, 0, 0},
    {"VM_SetSystem_Still_Off", nullptr, Group::Fixed, 0x11, 0x00, 0x00, 0, 0x09, {}, 0, 0},
};
#undef K
#undef CMP
#undef SET

static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == 51);

// Writes the header of a command whose operand is a value or a register, as the key flag
// says (1: register), and tells which it is.
bool OperandHead(Bytes& b, const CommandSpec& c, std::uint32_t flag, std::uint8_t b2) {
    const bool reg = flag == 1;
    Head(b, c.b0, reg ? c.b1Reg : c.b1Imm, b2, c.b3);
    return reg;
}

// Lays out the command from its parsed keys (key order as in the table).
void Build(const CommandSpec& c, const Values& x, Bytes& b) {
    const auto& v = x.v;
    switch (c.group) {
    case Group::Fixed:
        Head(b, c.b0, c.b1Imm, c.b2, c.b3);
        break;
    case Group::OneOperand:
    case Group::TitleOperand: {
        bool reg = OperandHead(b, c, v[1], c.b2);
        std::uint32_t imm = c.group == Group::TitleOperand ? v[0] + 1 : v[0];
        if (reg)
            PutR12(b, 6, v[2]);
        else if (c.b0 == 0x31) // enable/disable button: the low 12 bits of the number
            PutR12(b, 6, imm);
        else
            Put16(b, 6, imm);
        break;
    }
    case Group::TwoOperands: {
        bool reg = OperandHead(b, c, v[2], c.b2);
        if (reg) {
            PutR12(b, 6, v[3]);
            PutR12(b, 10, v[4]);
        } else {
            Put16(b, 6, v[0]);
            Put16(b, 10, v[1]);
        }
        break;
    }
    case Group::Compare: {
        bool reg1 = v[2] == 1, reg2 = v[3] == 1;
        Head(b, 0x48, std::uint8_t((reg1 ? 0 : 0x80) | (reg2 ? 0 : 0x40)), c.option, 0);
        if (reg1) {
            PutR12(b, 6, v[6]);
            b[4] = v[4] == 1 ? 0x80 : 0x00;
        } else {
            Put32(b, 4, v[0]);
        }
        if (reg2) {
            PutR12(b, 10, v[7]);
            b[8] = v[5] == 1 ? 0x80 : 0x00;
        } else {
            Put32(b, 8, v[1]);
        }
        break;
    }
    case Group::Set: {
        bool reg = v[1] == 1;
        Head(b, 0x50, reg ? 0x00 : 0x40, 0, c.option);
        PutR12(b, 6, v[3]);
        if (reg)
            PutR12(b, 10, x.present[2] ? v[2] : 0xFFFFu);
        else
            Put32(b, 8, v[0]);
        break;
    }
    case Group::AudioStream: {
        bool reg = OperandHead(b, c, v[1], 0);
        b[4] = std::uint8_t(0x80 + (reg ? (v[2] >> 8) & 0x0F : 0));
        b[5] = std::uint8_t(reg ? v[2] : v[0]);
        break;
    }
    case Group::TextStStream: {
        bool reg = OperandHead(b, c, v[1], 0);
        std::uint32_t val = reg ? v[2] : v[0];
        b[6] = std::uint8_t(0x80 + ((val >> 8) & 0x0F));
        b[7] = std::uint8_t(val);
        break;
    }
    case Group::TextStDisplay:
        Head(b, c.b0, c.b1Imm, 0, c.b3);
        b[6] = std::uint8_t(0x40 * v[0]);
        break;
    case Group::IgStream:
    case Group::AngleStream: {
        bool reg = OperandHead(b, c, v[1], 0);
        int at = c.group == Group::IgStream ? 8 : 10;
        b[at] = std::uint8_t(0x80 + (reg ? (v[2] >> 8) & 0x0F : 0));
        b[at + 1] = std::uint8_t(reg ? v[2] : v[0]);
        break;
    }
    case Group::NvTimer: {
        bool reg = OperandHead(b, c, v[2], 0);
        if (reg) {
            PutR12(b, 6, v[3]);
            PutR12(b, 10, v[4]);
        } else {
            b[7] = std::uint8_t(v[0]);
            Put16(b, 10, v[1]);
        }
        break;
    }
    case Group::ButtonPage: {
        bool reg = OperandHead(b, c, v[2], 0);
        if (reg) {
            PutR12(b, 6, v[4]);
            PutR12(b, 10, v[3]);
        } else {
            PutR12(b, 6, v[1]);
            b[11] = std::uint8_t(v[0]);
        }
        break;
    }
    case Group::SecondaryVideo: {
        bool reg = OperandHead(b, c, v[4], 0);
        b[4] = std::uint8_t(0x80 + 0x40 * v[1]);
        b[5] = std::uint8_t(0x80 * v[3] + (v[2] & 0x0F));
        if (reg)
            PutR12(b, 6, v[5]);
        else
            b[7] = std::uint8_t(v[0]);
        break;
    }
    case Group::SecondaryAudio: {
        bool reg = OperandHead(b, c, v[2], 0);
        b[8] = std::uint8_t(0x80 + 0x40 * v[1] + (reg ? (v[3] >> 8) & 0x0F : 0));
        b[9] = std::uint8_t(reg ? v[3] : v[0]);
        break;
    }
    case Group::PipTextSt: {
        bool reg = OperandHead(b, c, v[3], 0);
        std::uint32_t val = reg ? v[4] : v[0];
        b[10] = std::uint8_t(0x80 + 0x40 * v[1] + 0x20 * v[2] + ((val >> 8) & 0x0F));
        b[11] = std::uint8_t(val);
        break;
    }
    }
}

} // namespace

int CommandCount() { return int(sizeof(kCommands) / sizeof(kCommands[0])); }

const char* CommandName(int index) {
    return index >= 0 && index < CommandCount() ? kCommands[index].name : nullptr;
}

std::string AssembleCommand(std::string_view text, NavigationCommand& slot) {
    if (text.size() > kMaxCommandText)
        text = text.substr(0, kMaxCommandText);
    std::size_t comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    std::string_view args = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    for (const auto& c : kCommands) {
        if (!EqualNoCase(name, c.name))
            continue;
        Bytes b{};
        if (c.keyCount > 0) {
            Values x;
            ParseResult r = ParsePairs(args, c.keys.data(), c.keyCount, 11, 19, 0xFFFFFFFFu, x);
            if (r.missingEquals || r.valueChars == 0)
                return c.error ? std::string(c.error) : "Syntax Error in " + std::string(c.name);
            Build(c, x, b);
        } else {
            Build(c, Values{}, b);
        }
        std::memcpy(slot.bytes, b, sizeof b);
        return {};
    }
    return "-1";
}

std::string DecodePosition(std::string_view text, std::uint16_t& horizontal, std::uint16_t& vertical) {
    if (text.size() > kMaxDecoderText)
        text = text.substr(0, kMaxDecoderText);
    static constexpr KeySpec keys[] = {{"H", KeyKind::Num}, {"V", KeyKind::Num}};
    Values x;
    if (ParsePairs(text, keys, 2, 5, 4, 0xFFFFu, x).missingEquals)
        return "Syntax Error in DecodePosition Command";
    horizontal = std::uint16_t(x.v[0]);
    vertical = std::uint16_t(x.v[1]);
    return {};
}

std::string DecodeAdjacent(std::string_view text, std::uint16_t& upper, std::uint16_t& lower, std::uint16_t& left,
                           std::uint16_t& right) {
    if (text.size() > kMaxDecoderText)
        text = text.substr(0, kMaxDecoderText);
    static constexpr KeySpec keys[] = {
        {"Upper", KeyKind::Num8}, {"Lower", KeyKind::Num8}, {"Left", KeyKind::Num8}, {"Right", KeyKind::Num8}};
    Values x;
    if (ParsePairs(text, keys, 4, 5, 4, 0xFFu, x).missingEquals)
        return "Syntax Error in DecodeAdjacent Command";
    upper = std::uint16_t(x.v[0]);
    lower = std::uint16_t(x.v[1]);
    left = std::uint16_t(x.v[2]);
    right = std::uint16_t(x.v[3]);
    return {};
}

} // namespace oltaric
