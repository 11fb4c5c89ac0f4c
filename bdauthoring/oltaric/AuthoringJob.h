// AuthoringJob: the byte-packed record that describes one whole authoring job. It crosses the
// library's C interface, so every offset is fixed and checked at compile time below. Integers are
// little-endian (the host order), strings are NUL-terminated in fixed 260-byte fields, arrays are
// stored from index 0, and the caller zero-fills the record before filling it.
#pragma once

#include "NavigationCommand.h"

#include <cstddef>
#include <cstdint>

namespace oltaric {

constexpr std::size_t kPathSize = 260;
constexpr int kMaxMovieObjects = 100;
constexpr int kMaxTitles = 100;
constexpr int kMaxPlayLists = 100;
constexpr int kMaxMovieObjectCommands = 320;
constexpr int kMaxButtonCommands = 64;
constexpr int kMaxButtons = 32;
constexpr int kMaxButtonImages = 192;
constexpr int kMaxFontFiles = 32;
constexpr int kMaxPlayItems = 1000;
constexpr int kMaxSubPaths = 10;
constexpr int kMaxChapterMarks = 1000;
constexpr int kMaxButtonSounds = 32;
constexpr int kMaxInputs = 32;

#pragma pack(push, 1)

struct AuthoringMovieObject {
    std::uint8_t Resume_Intention_Flag;
    std::uint8_t Menu_Call_Mask;
    std::uint8_t Title_Search_Mask;
    std::uint8_t reserved3;
    std::uint16_t Command_Count;
    NavigationCommand Command[kMaxMovieObjectCommands];
};

struct ButtonImageEntry {
    char Button_Image[kPathSize];
    std::uint8_t Image_Number;
};

struct AuthoringButton {
    std::uint16_t Button_ID;
    std::uint16_t Button_Numeric_Select_Value;
    std::uint8_t Auto_Action;
    std::uint8_t reserved5;
    std::uint16_t Position_Horizontal;
    std::uint16_t Position_Vertical;
    std::uint16_t Adjacent_Upper;
    std::uint16_t Adjacent_Lower;
    std::uint16_t Adjacent_Left;
    std::uint16_t Adjacent_Right;
    std::uint16_t Normal_Button_Image_ID_First;
    std::uint16_t Normal_Button_Image_ID_Last;
    std::uint8_t Normal_Repeat_Flag;
    std::uint8_t Selected_Button_Sound_ID;
    std::uint16_t Selected_Button_Image_ID_First;
    std::uint16_t Selected_Button_Image_ID_Last;
    std::uint8_t Selected_Repeat_Flag;
    std::uint8_t Activated_Button_Sound_ID;
    std::uint16_t Activated_Button_Image_ID_First;
    std::uint16_t Activated_Button_Image_ID_Last;
    std::uint16_t Command_Count;
    NavigationCommand Command[kMaxButtonCommands];
};

struct AuthoringTitle {
    char Video_File[kPathSize];
    char Audio_File[kMaxInputs][kPathSize];
    char Subtitle_File[kMaxInputs][kPathSize];
    std::uint8_t Option_TV_System;
    std::uint8_t Option_Video_Format;
    std::uint8_t Option_Video_Frame_Rate;
    std::uint8_t Option_Video_Aspect_Ratio;
    std::uint32_t Audio_Language_Code[kMaxInputs];
    std::uint32_t PG_Language_Code[kMaxInputs];
    std::uint32_t IG_Language_Code[kMaxInputs];
    std::uint32_t TextST_Language_Code[kMaxInputs];
    double fIG_Duration[kMaxInputs];
    std::uint8_t Button_Image_Count;
    ButtonImageEntry Button_Image[kMaxButtonImages];
    std::uint8_t Default_Button_Selected;
    std::uint8_t Default_Button_Activated;
    std::uint8_t Button_Count;
    AuthoringButton Button[kMaxButtons];
    std::uint8_t Font_File_Count;
    char szFontFile[kMaxFontFiles][kPathSize];
    std::uint8_t reserved101837;
    std::uint16_t Entry_MovieObj_No;
};

struct AuthoringPlayItem {
    std::uint16_t PlayItem_Link_Title_No;
    std::uint8_t Connection_Condition;
    std::uint8_t PlayItem_UO_Flags[28];
    std::uint8_t PlayItem_Random_Access_Flag;
    std::uint8_t Still_Mode;
    std::uint8_t reserved33;
    std::uint16_t Still_Time;
};

struct AuthoringSubPath {
    std::uint8_t SubPath_Type;
    std::uint8_t Is_Repeat_SubPath;
    std::uint16_t SubPath_Link_Title_No;
    std::uint16_t Sync_PlayItem_ID;
};

struct AuthoringPlayList {
    std::uint8_t PlayList_Playback_Type;
    std::uint8_t PlayList_Random_Access_Flag;
    std::uint8_t Audio_Mix_App_Flag;
    std::uint8_t Lossless_May_Bypass_Mixer_Flag;
    std::uint8_t PlayList_UO_Flags[28];
    std::uint16_t PlayItem_Count;
    std::uint16_t SubPath_Count;
    AuthoringPlayItem PlayItem[kMaxPlayItems];
    AuthoringSubPath SubPath[kMaxSubPaths];
    std::uint16_t Chapter_Mark_Count;
    std::uint16_t PlayItem_No[kMaxChapterMarks];
    std::uint8_t reserved38098[6];
    double Mark[kMaxChapterMarks];
};

struct AuthoringJob {
    std::uint32_t Notify_Window; // 32-bit form of the message target (msg::HandleToDword)
    std::uint8_t reserved4[4];
    char BDFolder[kPathSize];
    std::uint16_t First_Play_MovieObject_ID;
    std::uint8_t TopMenu_MovieObject_ID;
    std::uint8_t reserved271;
    std::int32_t Volume_Type;
    std::uint8_t MovieObj_Count;
    std::uint8_t reserved277;
    AuthoringMovieObject MovieObj[kMaxMovieObjects];
    std::uint8_t Title_Count;
    std::uint8_t reserved384879;
    AuthoringTitle Title[kMaxTitles];
    std::uint8_t PlayList_Count;
    std::uint8_t reserved10568881[7];
    AuthoringPlayList PlayList[kMaxPlayLists];
    char Button_Sound_File[kMaxButtonSounds][kPathSize];
    std::int32_t Image_Build_Flag;
    char Image_File[kPathSize];
    std::uint8_t Disc_Type;
    std::uint8_t reserved15187873[7];
};

#pragma pack(pop)

// The layout is part of the interface: every offset and size as documented for callers.
static_assert(sizeof(AuthoringMovieObject) == 3846);
static_assert(offsetof(AuthoringMovieObject, Command_Count) == 4);
static_assert(offsetof(AuthoringMovieObject, Command) == 6);

static_assert(sizeof(ButtonImageEntry) == 261);
static_assert(offsetof(ButtonImageEntry, Image_Number) == 260);

static_assert(sizeof(AuthoringButton) == 804);
static_assert(offsetof(AuthoringButton, Button_Numeric_Select_Value) == 2);
static_assert(offsetof(AuthoringButton, Auto_Action) == 4);
static_assert(offsetof(AuthoringButton, Position_Horizontal) == 6);
static_assert(offsetof(AuthoringButton, Position_Vertical) == 8);
static_assert(offsetof(AuthoringButton, Adjacent_Upper) == 10);
static_assert(offsetof(AuthoringButton, Adjacent_Lower) == 12);
static_assert(offsetof(AuthoringButton, Adjacent_Left) == 14);
static_assert(offsetof(AuthoringButton, Adjacent_Right) == 16);
static_assert(offsetof(AuthoringButton, Normal_Button_Image_ID_First) == 18);
static_assert(offsetof(AuthoringButton, Normal_Button_Image_ID_Last) == 20);
static_assert(offsetof(AuthoringButton, Normal_Repeat_Flag) == 22);
static_assert(offsetof(AuthoringButton, Selected_Button_Sound_ID) == 23);
static_assert(offsetof(AuthoringButton, Selected_Button_Image_ID_First) == 24);
static_assert(offsetof(AuthoringButton, Selected_Button_Image_ID_Last) == 26);
static_assert(offsetof(AuthoringButton, Selected_Repeat_Flag) == 28);
static_assert(offsetof(AuthoringButton, Activated_Button_Sound_ID) == 29);
static_assert(offsetof(AuthoringButton, Activated_Button_Image_ID_First) == 30);
static_assert(offsetof(AuthoringButton, Activated_Button_Image_ID_Last) == 32);
static_assert(offsetof(AuthoringButton, Command_Count) == 34);
static_assert(offsetof(AuthoringButton, Command) == 36);

static_assert(sizeof(AuthoringTitle) == 101840);
static_assert(offsetof(AuthoringTitle, Audio_File) == 260);
static_assert(offsetof(AuthoringTitle, Subtitle_File) == 8580);
static_assert(offsetof(AuthoringTitle, Option_TV_System) == 16900);
static_assert(offsetof(AuthoringTitle, Option_Video_Format) == 16901);
static_assert(offsetof(AuthoringTitle, Option_Video_Frame_Rate) == 16902);
static_assert(offsetof(AuthoringTitle, Option_Video_Aspect_Ratio) == 16903);
static_assert(offsetof(AuthoringTitle, Audio_Language_Code) == 16904);
static_assert(offsetof(AuthoringTitle, PG_Language_Code) == 17032);
static_assert(offsetof(AuthoringTitle, IG_Language_Code) == 17160);
static_assert(offsetof(AuthoringTitle, TextST_Language_Code) == 17288);
static_assert(offsetof(AuthoringTitle, fIG_Duration) == 17416);
static_assert(offsetof(AuthoringTitle, Button_Image_Count) == 17672);
static_assert(offsetof(AuthoringTitle, Button_Image) == 17673);
static_assert(offsetof(AuthoringTitle, Default_Button_Selected) == 67785);
static_assert(offsetof(AuthoringTitle, Default_Button_Activated) == 67786);
static_assert(offsetof(AuthoringTitle, Button_Count) == 67787);
static_assert(offsetof(AuthoringTitle, Button) == 67788);
static_assert(offsetof(AuthoringTitle, Font_File_Count) == 93516);
static_assert(offsetof(AuthoringTitle, szFontFile) == 93517);
static_assert(offsetof(AuthoringTitle, Entry_MovieObj_No) == 101838);

static_assert(sizeof(AuthoringPlayItem) == 36);
static_assert(offsetof(AuthoringPlayItem, Connection_Condition) == 2);
static_assert(offsetof(AuthoringPlayItem, PlayItem_UO_Flags) == 3);
static_assert(offsetof(AuthoringPlayItem, PlayItem_Random_Access_Flag) == 31);
static_assert(offsetof(AuthoringPlayItem, Still_Mode) == 32);
static_assert(offsetof(AuthoringPlayItem, Still_Time) == 34);

static_assert(sizeof(AuthoringSubPath) == 6);
static_assert(offsetof(AuthoringSubPath, SubPath_Link_Title_No) == 2);
static_assert(offsetof(AuthoringSubPath, Sync_PlayItem_ID) == 4);

static_assert(sizeof(AuthoringPlayList) == 46104);
static_assert(offsetof(AuthoringPlayList, PlayList_UO_Flags) == 4);
static_assert(offsetof(AuthoringPlayList, PlayItem_Count) == 32);
static_assert(offsetof(AuthoringPlayList, SubPath_Count) == 34);
static_assert(offsetof(AuthoringPlayList, PlayItem) == 36);
static_assert(offsetof(AuthoringPlayList, SubPath) == 36036);
static_assert(offsetof(AuthoringPlayList, Chapter_Mark_Count) == 36096);
static_assert(offsetof(AuthoringPlayList, PlayItem_No) == 36098);
static_assert(offsetof(AuthoringPlayList, Mark) == 38104);

static_assert(sizeof(AuthoringJob) == 15187880);
static_assert(offsetof(AuthoringJob, BDFolder) == 8);
static_assert(offsetof(AuthoringJob, First_Play_MovieObject_ID) == 268);
static_assert(offsetof(AuthoringJob, TopMenu_MovieObject_ID) == 270);
static_assert(offsetof(AuthoringJob, Volume_Type) == 272);
static_assert(offsetof(AuthoringJob, MovieObj_Count) == 276);
static_assert(offsetof(AuthoringJob, MovieObj) == 278);
static_assert(offsetof(AuthoringJob, Title_Count) == 384878);
static_assert(offsetof(AuthoringJob, Title) == 384880);
static_assert(offsetof(AuthoringJob, PlayList_Count) == 10568880);
static_assert(offsetof(AuthoringJob, PlayList) == 10568888);
static_assert(offsetof(AuthoringJob, Button_Sound_File) == 15179288);
static_assert(offsetof(AuthoringJob, Image_Build_Flag) == 15187608);
static_assert(offsetof(AuthoringJob, Image_File) == 15187612);
static_assert(offsetof(AuthoringJob, Disc_Type) == 15187872);

} // namespace oltaric
