// The --dump listing of oltaric-author.
#include "JobDump.h"

#include <cstdio>
#include <string>

using namespace oltaric;

namespace {

std::string Code(std::uint32_t c) {
    if (!c)
        return "0";
    std::string s;
    for (int shift : {16, 8, 0}) {
        char ch = char((c >> shift) & 0xFF);
        if (ch)
            s += ch;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", c);
    return s + " (" + hex + ")";
}

std::string Hex(const NavigationCommand& c) {
    std::string s;
    char b[4];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", c.bytes[i]);
        s += b;
    }
    return s;
}

void Commands(std::ostream& o, const char* indent, const NavigationCommand* cmds, int count) {
    for (int k = 0; k < count; ++k)
        o << indent << "Command[" << k << "] (element " << k + 1 << ") = " << Hex(cmds[k]) << "\n";
}

} // namespace

void DumpJob(const AuthoringJob& j, std::ostream& o) {
    o << "Notify_Window = " << j.Notify_Window << "\n";
    o << "BDFolder = " << j.BDFolder << "\n";
    o << "First_Play_MovieObject_ID = " << j.First_Play_MovieObject_ID << "\n";
    o << "TopMenu_MovieObject_ID = " << int(j.TopMenu_MovieObject_ID) << "\n";
    o << "Volume_Type = " << j.Volume_Type << "\n";
    o << "Title_Count = " << int(j.Title_Count) << " (script Title elements 1.." << int(j.Title_Count)
      << "; element 0 is the placeholder)\n";
    for (int t = 0; t < j.Title_Count && t < kMaxTitles; ++t) {
        const AuthoringTitle& x = j.Title[t];
        o << "Title[" << t << "] (element " << t + 1 << ")\n";
        o << "  Video_File = " << x.Video_File << "\n";
        for (int i = 0; i < 4; ++i)
            o << "  Audio_File[" << i << "] = " << x.Audio_File[i] << "\n";
        for (int i = 0; i < 4; ++i)
            o << "  Subtitle_File[" << i << "] = " << x.Subtitle_File[i] << "\n";
        o << "  Option_TV_System = " << int(x.Option_TV_System) << "\n";
        o << "  Option_Video_Format = " << int(x.Option_Video_Format) << "\n";
        o << "  Option_Video_Frame_Rate = " << int(x.Option_Video_Frame_Rate) << "\n";
        o << "  Option_Video_Aspect_Ratio = " << int(x.Option_Video_Aspect_Ratio) << "\n";
        for (int i = 0; i < 4; ++i)
            o << "  Audio_Language_Code[" << i << "] = " << Code(x.Audio_Language_Code[i]) << "\n";
        for (int i = 0; i < 4; ++i)
            o << "  PG_Language_Code[" << i << "] = " << Code(x.PG_Language_Code[i]) << "\n";
        o << "  IG_Language_Code[0] = " << Code(x.IG_Language_Code[0]) << "\n";
        o << "  TextST_Language_Code[0] = " << Code(x.TextST_Language_Code[0]) << "\n";
        o << "  fIG_Duration[0] = " << x.fIG_Duration[0] << "\n";
        o << "  Font_File_Count = " << int(x.Font_File_Count) << "\n";
        for (int i = 0; i < 12; ++i)
            if (x.szFontFile[i][0])
                o << "  szFontFile[" << i << "] = " << x.szFontFile[i] << "\n";
        o << "  Button_Image_Count = " << int(x.Button_Image_Count) << "\n";
        for (int i = 0; i < x.Button_Image_Count && i < kMaxButtonImages; ++i)
            o << "  Button_Image[" << i << "] (element " << i + 1 << ") = " << x.Button_Image[i].Button_Image
              << ", Image_Number " << int(x.Button_Image[i].Image_Number) << "\n";
        o << "  Default_Button_Selected = " << int(x.Default_Button_Selected) << "\n";
        o << "  Default_Button_Activated = " << int(x.Default_Button_Activated) << "\n";
        o << "  Button_Count = " << int(x.Button_Count) << "\n";
        for (int b = 0; b < x.Button_Count && b < kMaxButtons; ++b) {
            const AuthoringButton& y = x.Button[b];
            o << "  Button[" << b << "] (element " << b + 1 << ")\n";
            o << "    Button_ID = " << y.Button_ID << ", Numeric_Select_Value = " << y.Button_Numeric_Select_Value
              << ", Auto_Action = " << int(y.Auto_Action) << "\n";
            o << "    Position = " << y.Position_Horizontal << ", " << y.Position_Vertical << "\n";
            o << "    Adjacent = " << y.Adjacent_Upper << ", " << y.Adjacent_Lower << ", " << y.Adjacent_Left << ", "
              << y.Adjacent_Right << "\n";
            o << "    Images (normal, selected, activated) = " << y.Normal_Button_Image_ID_First << ", "
              << y.Selected_Button_Image_ID_First << ", " << y.Activated_Button_Image_ID_First << "\n";
            o << "    Sounds (selected, activated) = " << int(y.Selected_Button_Sound_ID) << ", "
              << int(y.Activated_Button_Sound_ID) << "\n";
            o << "    Command_Count = " << y.Command_Count << "\n";
            Commands(o, "    ", y.Command, std::min<int>(y.Command_Count, kMaxButtonCommands));
        }
        o << "  Entry_MovieObj_No = " << x.Entry_MovieObj_No << "\n";
    }
    o << "MovieObj_Count = " << int(j.MovieObj_Count) << "\n";
    for (int m = 0; m < j.MovieObj_Count && m < kMaxMovieObjects; ++m) {
        const AuthoringMovieObject& x = j.MovieObj[m];
        o << "MovieObj[" << m << "] (element " << m + 1 << ")\n";
        o << "  Resume_Intention_Flag = " << int(x.Resume_Intention_Flag) << ", Menu_Call_Mask = "
          << int(x.Menu_Call_Mask) << ", Title_Search_Mask = " << int(x.Title_Search_Mask) << "\n";
        o << "  Command_Count = " << x.Command_Count << "\n";
        Commands(o, "  ", x.Command, std::min<int>(x.Command_Count, kMaxMovieObjectCommands));
    }
    o << "PlayList_Count = " << int(j.PlayList_Count) << "\n";
    for (int p = 0; p < j.PlayList_Count && p < kMaxPlayLists; ++p) {
        const AuthoringPlayList& x = j.PlayList[p];
        o << "PlayList[" << p << "] (element " << p + 1 << ")\n";
        o << "  PlayList_Playback_Type = " << int(x.PlayList_Playback_Type) << ", Random_Access_Flag = "
          << int(x.PlayList_Random_Access_Flag) << ", Audio_Mix_App_Flag = " << int(x.Audio_Mix_App_Flag)
          << ", Lossless_May_Bypass_Mixer_Flag = " << int(x.Lossless_May_Bypass_Mixer_Flag) << "\n";
        o << "  PlayItem_Count = " << x.PlayItem_Count << "\n";
        for (int i = 0; i < x.PlayItem_Count && i < kMaxPlayItems; ++i) {
            const AuthoringPlayItem& y = x.PlayItem[i];
            o << "  PlayItem[" << i << "] (element " << i + 1 << ") = title " << y.PlayItem_Link_Title_No
              << ", connection " << int(y.Connection_Condition) << ", random access "
              << int(y.PlayItem_Random_Access_Flag) << ", still mode " << int(y.Still_Mode) << ", still time "
              << y.Still_Time << "\n";
        }
        o << "  SubPath_Count = " << x.SubPath_Count << "\n";
        for (int i = 0; i < x.SubPath_Count && i < kMaxSubPaths; ++i) {
            const AuthoringSubPath& y = x.SubPath[i];
            o << "  SubPath[" << i << "] (element " << i + 1 << ") = type " << int(y.SubPath_Type) << ", repeat "
              << int(y.Is_Repeat_SubPath) << ", title " << y.SubPath_Link_Title_No << ", sync item "
              << y.Sync_PlayItem_ID << "\n";
        }
        o << "  Chapter_Mark_Count = " << x.Chapter_Mark_Count << "\n";
        for (int i = 0; i < x.Chapter_Mark_Count && i < kMaxChapterMarks; ++i)
            o << "  Chapter[" << i << "] (element " << i + 1 << ") = mark " << x.Mark[i] << " s in play item "
              << x.PlayItem_No[i] << "\n";
    }
    for (int i = 0; i < kMaxButtonSounds; ++i)
        if (j.Button_Sound_File[i][0])
            o << "Button_Sound_File[" << i << "] = " << j.Button_Sound_File[i] << "\n";
    o << "Image_Build_Flag = " << j.Image_Build_Flag << "\n";
    o << "Image_File = " << j.Image_File << "\n";
    o << "Disc_Type = " << int(j.Disc_Type) << "\n";
}
