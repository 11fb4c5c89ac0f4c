// The navigation command texts: every command of the table to its 12 bytes, the error texts, and
// the Position and Adjacent decoders.
#include "CommandAssembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

using namespace oltaric;

namespace {

std::string Hex(const NavigationCommand& c) {
    std::string s;
    char b[4];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", c.bytes[i]);
        s += b;
    }
    return s;
}

struct Case {
    const char* text;
    const char* bytes;
};

const Case kCases[] = {
    {"VM_Branch_Nop", "00 00 00 00 00 00 00 00 00 00 00 00"},
    {"VM_Branch_GoTo,CmdID=3", "20 81 00 00 00 00 00 03 00 00 00 00"},
    {"VM_Branch_GoTo,REG_Flag=1,GPR_No_CmdID=291", "20 01 00 00 00 00 01 23 00 00 00 00"},
    {"VM_Branch_Break", "00 02 00 00 00 00 00 00 00 00 00 00"},
    {"VM_Branch_JumpObject,MObjID=5", "21 80 00 00 00 00 00 05 00 00 00 00"},
    {"VM_Branch_JumpObject,REG_Flag=1,GPR_No_MObjID=4", "21 00 00 00 00 00 00 04 00 00 00 00"},
    {"VM_Branch_JumpTitle,TitleID=0", "21 81 00 00 00 00 00 01 00 00 00 00"},
    {"VM_Branch_JumpTitle,REG_Flag=1,GPR_No_TitleID=7", "21 01 00 00 00 00 00 07 00 00 00 00"},
    {"VM_Branch_CallObject,MObjID=2", "21 82 00 00 00 00 00 02 00 00 00 00"},
    {"VM_Branch_CallTitle,TitleID=2", "21 83 00 00 00 00 00 03 00 00 00 00"},
    {"VM_Branch_Resume", "01 04 00 00 00 00 00 00 00 00 00 00"},
    {"VM_Branch_Play_List,ListID=0", "22 80 00 00 00 00 00 00 00 00 00 00"},
    {"VM_Branch_Play_List,REG_Flag=1,GPR_No_ListID=4100", "22 00 00 00 00 00 00 04 00 00 00 00"},
    {"VM_Branch_Play_Item,ListID=1,ItemID=2", "42 C1 00 00 00 00 00 01 00 00 00 02"},
    {"VM_Branch_Play_Item,REG_Flag=1,GPR_No_ListID=3,GPR_No_ItemID=4", "42 01 00 00 00 00 00 03 00 00 00 04"},
    {"VM_Branch_Play_Mark,ListID=1,MarkID=3", "42 C2 00 00 00 00 00 01 00 00 00 03"},
    {"VM_Branch_Terminate", "02 03 00 00 00 00 00 00 00 00 00 00"},
    {"VM_Branch_Link_Item,ItemID=4", "22 84 00 00 00 00 00 04 00 00 00 00"},
    {"VM_Branch_Link_Mark,MarkID=5", "22 85 00 00 00 00 00 05 00 00 00 00"},
    {"VM_Compare_BC,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 01 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_EQ,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 02 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_NE,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 03 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_GE,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 04 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_GT,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 05 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_LE,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 06 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_LT,REG_Flag_Operand1=1,GPR_No_Operand1=3,Value_Operand2=7", "48 40 07 00 00 00 00 03 00 00 00 07"},
    {"VM_Compare_EQ,REG_Flag_Operand1=1,REG_PSR_Flag_Operand1=1,GPR_No_Operand1=4,REG_Flag_Operand2=1,GPR_No_Operand_2=5",
     "48 00 02 00 80 00 00 04 00 00 00 05"},
    {"VM_Compare_EQ,REG_Flag_Operand1=1,GPR_No_Operand1=1,REG_Flag_Operand2=1,GPR_No_Operand2=6",
     "48 00 02 00 00 00 00 01 00 00 00 06"},
    {"VM_Compare_GT,Value_Operand1=70000,REG_Flag_Operand2=1,GPR_No_Operand_2=2", "48 80 05 00 00 01 11 70 00 00 00 02"},
    {"VM_Set_Move,GPR_No_Destination=2,Source_Value=5", "50 40 00 01 00 00 00 02 00 00 00 05"},
    {"VM_Set_Swap,GPR_No_Destination=2,REG_Flag_Source=1,GPR_No_Source=3", "50 00 00 02 00 00 00 02 00 00 00 03"},
    {"vm_set_add,GPR_No_Destination=2,Source_Value=5", "50 40 00 03 00 00 00 02 00 00 00 05"},
    {"VM_Set_Sub,GPR_No_Destination=2,Source_Value=5000", "50 40 00 04 00 00 00 02 00 00 13 88"},
    {"VM_Set_Mul,GPR_No_Destination=2,Source_Value=4294967295", "50 40 00 05 00 00 00 02 FF FF FF FF"},
    {"VM_Set_Div,GPR_No_Destination=2,Source_Value=5", "50 40 00 06 00 00 00 02 00 00 00 05"},
    {"VM_Set_Mod,GPR_No_Destination=2,Source_Value=5", "50 40 00 07 00 00 00 02 00 00 00 05"},
    {"VM_Set_Rnd,GPR_No_Destination=2,Source_Value=5", "50 40 00 08 00 00 00 02 00 00 00 05"},
    {"VM_Set_And,GPR_No_Destination=2,Source_Value=5", "50 40 00 09 00 00 00 02 00 00 00 05"},
    {"VM_Set_Or,GPR_No_Destination=2,Source_Value=5", "50 40 00 0A 00 00 00 02 00 00 00 05"},
    {"VM_Set_Xor,GPR_No_Destination=2,Source_Value=5", "50 40 00 0B 00 00 00 02 00 00 00 05"},
    {"VM_Set_Bit_Set,GPR_No_Destination=2,Source_Value=5", "50 40 00 0C 00 00 00 02 00 00 00 05"},
    {"VM_Set_Bit_Clear,GPR_No_Destination=2,Source_Value=5", "50 40 00 0D 00 00 00 02 00 00 00 05"},
    {"VM_Set_Shift_Left,GPR_No_Destination=2,Source_Value=5", "50 40 00 0E 00 00 00 02 00 00 00 05"},
    {"VM_Set_Shift_Right,GPR_No_Destination=2,Source_Value=5", "50 40 00 0F 00 00 00 02 00 00 00 05"},
    {"VM_Set_Move,GPR_No_Destination=2,REG_Flag_Source=1", "50 00 00 01 00 00 00 02 00 00 0F FF"},
    {"VM_SetSystem_Set_Audio_Stream,AudioNo=2", "51 80 00 01 80 02 00 00 00 00 00 00"},
    {"VM_SetSystem_Set_Audio_Stream,AudioNo=258", "51 80 00 01 80 02 00 00 00 00 00 00"},
    {"VM_SetSystem_Set_Audio_Stream,REG_Flag=1,GPR_No_AudioNo=291", "51 00 00 01 81 23 00 00 00 00 00 00"},
    {"VM_SetSystem_Set_TextST_Stream,TextST_No=3", "51 80 00 01 00 00 80 03 00 00 00 00"},
    {"VM_SetSystem_Set_TextST_Display,Display_Flag=1", "51 80 00 01 00 00 40 00 00 00 00 00"},
    {"VM_SetSystem_Set_IG_Stream,IGNo=1", "51 40 00 01 00 00 00 00 80 01 00 00"},
    {"VM_SetSystem_Set_Angle_Stream,AngleNo=2", "51 40 00 01 00 00 00 00 00 00 80 02"},
    {"VM_SetSystem_SetNVTimer,MObjID=3,TimeValue=30", "51 C0 00 02 00 00 00 03 00 00 00 1E"},
    {"VM_SetSystem_SetButton_Page,PageID=1,Selected_ButtonID=2", "51 C0 00 03 00 00 00 02 00 00 00 01"},
    {"VM_SetSystem_EnableButton,ButtonID=3", "31 80 00 04 00 00 00 03 00 00 00 00"},
    {"VM_SetSystem_DisableButton,ButtonID=3", "31 80 00 05 00 00 00 03 00 00 00 00"},
    {"VM_SetSystem_SetSecondary_Video,VideoNo=1,Display_Flag=1,Video_Size=2,Video_Size_Flag=1",
     "51 80 00 06 C0 82 00 01 00 00 00 00"},
    {"VM_SetSystem_SetSecondary_Audio,AudioNo=1,Display_Flag=1", "51 40 00 06 00 00 00 00 C0 01 00 00"},
    {"VM_SetSystem_Set_Pip_TestST,Pip_TextST_No=258,Display_Flag=1,Valid_Flag=1", "51 40 00 06 00 00 00 00 00 00 E1 02"},
    {"VM_SetSystem_PopUpMenu_Off", "11 00 00 07 00 00 00 00 00 00 00 00"},
    {"VM_SetSystem_Still_On", "11 00 00 08 00 00 00 00 00 00 00 00"},
    {"VM_SetSystem_Still_Off", "11 00 00 09 00 00 00 00 00 00 00 00"},
};

} // namespace

TEST(CommandAssembler, EveryCommandTextGivesItsBytes) {
    for (const auto& c : kCases) {
        NavigationCommand slot{};
        EXPECT_EQ(AssembleCommand(c.text, slot), "") << c.text;
        EXPECT_EQ(Hex(slot), c.bytes) << c.text;
    }
}

TEST(CommandAssembler, TableHoldsTheFiftyOneNames) {
    ASSERT_EQ(CommandCount(), 51);
    // every name is covered by the byte table above
    for (int i = 0; i < CommandCount(); ++i) {
        std::string name = CommandName(i);
        bool found = false;
        for (const auto& c : kCases) {
            std::string t = c.text;
            t = t.substr(0, t.find(','));
            found |= strcasecmp(t.c_str(), name.c_str()) == 0;
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST(CommandAssembler, RefusedTextsGiveTheirErrorAndLeaveTheSlot) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"VM_Branch_GoTo", "Syntax Error in VM_Branch_GoTo"},
        {"VM_Branch_GoTo,Foo=1,CmdID=3", "Syntax Error in VM_Branch_GoTo"},
        {"VM_Branch_GoTo,CmdID", "Syntax Error in VM_Branch_GoTo"},
        {"VM_Branch_JumpObject", "Syntax Error in VM_Branch_JumpObject"},
        {"VM_Branch_JumpTitle", "Syntax Error in VM_Branch_JumpTitle"},
        {"VM_Branch_CallObject", "Syntax Error in VM_Branch_CallObject"},
        {"VM_Branch_CallTitle", "Syntax Error in VM_CallTitle"},
        {"VM_Branch_Play_List", "Syntax Error in VM_Branch_Play_List"},
        {"VM_Branch_Play_Item", "Syntax Error in VM_Branch_Play_Item"},
        {"VM_Branch_Play_Mark", "Syntax Error in VM_Branch_Play_Mark"},
        {"VM_Branch_Link_Item", "Syntax Error in VM_Branch_Link_Item"},
        {"VM_Branch_Link_Mark", "Syntax Error in VM_Branch_Link_Mark"},
        {"VM_Compare_EQ", "Syntax Error in VM_Compare"},
        {"VM_Compare_LT,Value_Operand1=", "Syntax Error in VM_Compare"},
        {"VM_Set_Move", "Syntax Error in VM_Set"},
        {"VM_Set_Shift_Right,x", "Syntax Error in VM_Set"},
        {"VM_SetSystem_Set_Audio_Stream", "Syntax Error in VM_SetSystem_Set_Audio_Stream"},
        {"VM_SetSystem_Set_TextST_Stream", "Syntax Error in VM_SetSystem_Set_TextST_Stream"},
        {"VM_SetSystem_Set_TextST_Display", "Syntax Error in VM_SetSystem_Set_TextST_Flag"},
        {"VM_SetSystem_Set_IG_Stream", "Syntax Error in VM_SetSystem_Set_IG_Stream"},
        {"VM_SetSystem_Set_Angle_Stream", "Syntax Error in VM_SetSystem_Set_Angle_Stream"},
        {"VM_SetSystem_SetNVTimer", "Syntax Error in VM_SetSystem_SetNVTimer"},
        {"VM_SetSystem_SetButton_Page", "Syntax Error in VM_SetSystem_SetButton_Page"},
        {"VM_SetSystem_EnableButton", "Syntax Error in VM_SetSystem_EnableButton"},
        {"VM_SetSystem_DisableButton", "Syntax Error in VM_SetSystem_DisableButton"},
        {"VM_SetSystem_SetSecondary_Video", "Syntax Error in VM_SetSystem_Set_SecondaryVideo"},
        {"VM_SetSystem_SetSecondary_Audio", "Syntax Error in VM_SetSystem_Set_SecondaryAudio"},
        {"VM_SetSystem_Set_Pip_TestST", "Syntax Error in VM_SetSystem_Set_PipTextST"},
        {"VM_Branch_Jump", "-1"},
        {"", "-1"},
    };
    for (const auto& c : cases) {
        NavigationCommand slot;
        std::memset(slot.bytes, 0xEE, sizeof slot.bytes);
        EXPECT_EQ(AssembleCommand(c.text, slot), c.error) << c.text;
        EXPECT_EQ(Hex(slot), "EE EE EE EE EE EE EE EE EE EE EE EE") << c.text;
    }
}

TEST(CommandAssembler, KeylessCommandsIgnoreTheirArguments) {
    NavigationCommand slot{};
    EXPECT_EQ(AssembleCommand("VM_Branch_Nop,garbage", slot), "");
    EXPECT_EQ(AssembleCommand("VM_SetSystem_Still_On,", slot), "");
    EXPECT_EQ(Hex(slot), "11 00 00 08 00 00 00 00 00 00 00 00");
}

TEST(CommandAssembler, OverlongTextsAreCutNotOverrun) {
    std::string text = "VM_Branch_GoTo,CmdID=1" + std::string(400, '1');
    NavigationCommand slot{};
    EXPECT_EQ(AssembleCommand(text, slot), "");
    EXPECT_EQ(slot.bytes[0], 0x20);
}

TEST(CommandAssembler, PositionAndAdjacent) {
    std::uint16_t h = 9, v = 9;
    EXPECT_EQ(DecodePosition("H=100,V=200", h, v), "");
    EXPECT_EQ(h, 100);
    EXPECT_EQ(v, 200);
    EXPECT_EQ(DecodePosition("V=5", h, v), "");
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(DecodePosition("", h, v), "");
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(DecodePosition("H100", h, v), "Syntax Error in DecodePosition Command");
    std::uint16_t u = 9, d = 9, l = 9, r = 9;
    EXPECT_EQ(DecodeAdjacent("Upper=2,Lower=3", u, d, l, r), "");
    EXPECT_EQ(u, 2);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(DecodeAdjacent("Left=300,Right=4", u, d, l, r), "");
    EXPECT_EQ(l, 300 & 0xFF);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(DecodeAdjacent("Upper", u, d, l, r), "Syntax Error in DecodeAdjacent Command");
}
