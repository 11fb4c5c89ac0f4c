// CScriptReader: the walk over the script's elements in the documented reading order.
#include "ScriptReader.h"

#include "CommandAssembler.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace oltaric {

std::int32_t ScriptAtoi(const char* text) {
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    std::uint32_t v = 0;
    while (*p >= '0' && *p <= '9')
        v = v * 10u + std::uint32_t(*p++ - '0');
    return std::int32_t(neg ? 0u - v : v);
}

double ScriptAtof(const char* text) {
    if (!text)
        return 0.0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+')
        ++p;
    double v = 0.0;
    auto r = std::from_chars(p, p + std::strlen(p), v);
    return r.ec == std::errc() ? v : 0.0;
}

std::uint32_t PackLanguageCode(const char* text) {
    if (!text || !*text)
        return 0;
    std::uint32_t c[3] = {0, 0, 0};
    for (int i = 0; i < 3 && text[i]; ++i)
        c[i] = std::uint8_t(text[i]);
    return c[0] * 65536u + c[1] * 256u + c[2];
}

namespace {

// An integer field read with atof: truncated toward zero, then to the field's width.
std::int64_t RealToInt(double d) {
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
        return 0;
    return std::int64_t(d);
}

class Walker {
public:
    explicit Walker(std::string& error) : error_(error) {}

    // The child of `parent` named `name` with 0-based number `n` among its namesakes.
    static const TiXmlElement* Child(const TiXmlElement* parent, const char* name, int n = 0) {
        if (!parent)
            return nullptr;
        const TiXmlElement* e = parent->FirstChildElement(name);
        for (int i = 0; e && i < n; ++i)
            e = e->NextSiblingElement(name);
        return e;
    }
    static const char* Text(const TiXmlElement* parent, const char* name, int n = 0) {
        const TiXmlElement* e = Child(parent, name, n);
        const char* t = e ? e->GetText() : nullptr;
        return t ? t : "";
    }
    static std::int32_t Int(const TiXmlElement* parent, const char* name) { return ScriptAtoi(Text(parent, name)); }
    static std::int64_t Real(const TiXmlElement* parent, const char* name) {
        return RealToInt(ScriptAtof(Text(parent, name)));
    }

    bool CopyText(char (&field)[kPathSize], const char* value, const char* name) {
        std::size_t n = std::strlen(value);
        if (n >= kPathSize) {
            error_ = std::string("Text of ") + name + " is longer than 259 characters";
            return false;
        }
        std::memcpy(field, value, n + 1);
        return true;
    }
    bool CopyText(char (&field)[kPathSize], const TiXmlElement* parent, const char* name, int n = 0) {
        return CopyText(field, Text(parent, name, n), name);
    }
    // A count element: absent or empty reads as 0; anything else must be a whole number within
    // the capacity (a text such as "abc" would read as 0 and silently drop every element).
    bool CountOf(const TiXmlElement* parent, const char* name, int capacity, std::int32_t& out) {
        const char* text = Text(parent, name);
        auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const char* p = text;
        while (blank(*p))
            ++p;
        out = 0;
        if (!*p)
            return true;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        const char* digits = p;
        std::int64_t v = 0;
        while (*p >= '0' && *p <= '9')
            v = std::min<std::int64_t>(v * 10 + (*p++ - '0'), 1000000000);
        const bool none = p == digits;
        while (blank(*p))
            ++p;
        if (none || *p) {
            error_ = std::string(name) + " \"" + text + "\" is not a number";
            return false;
        }
        out = std::int32_t(negative ? -v : v);
        return Count(out, capacity, name);
    }
    bool Count(std::int32_t value, int capacity, const char* name) {
        if (value < 0 || value > capacity) {
            error_ = std::string(name) + " is outside 0.." + std::to_string(capacity);
            return false;
        }
        return true;
    }
    bool Command(const TiXmlElement* parent, int k, NavigationCommand& slot) {
        std::string r = AssembleCommand(Text(parent, "Command", k), slot);
        if (!r.empty()) {
            error_ = r;
            return false;
        }
        return true;
    }

    bool Button(const TiXmlElement* b, AuthoringButton& out) {
        out.Button_ID = std::uint16_t(Int(b, "Button_ID"));
        out.Button_Numeric_Select_Value = 0xFFFF;
        out.Auto_Action = std::uint8_t(Int(b, "Auto_Action"));
        std::uint16_t h = 0, v = 0;
        std::string r = DecodePosition(Text(b, "Position"), h, v);
        if (!r.empty()) {
            error_ = r;
            return false;
        }
        out.Position_Horizontal = h;
        out.Position_Vertical = v;
        std::uint16_t up = 0, lo = 0, le = 0, ri = 0;
        r = DecodeAdjacent(Text(b, "Adjacent"), up, lo, le, ri);
        if (!r.empty()) {
            error_ = r;
            return false;
        }
        out.Adjacent_Upper = up;
        out.Adjacent_Lower = lo;
        out.Adjacent_Left = le;
        out.Adjacent_Right = ri;
        out.Selected_Button_Sound_ID = std::uint8_t(Int(b, "Selected_Button_Sound_ID"));
        out.Activated_Button_Sound_ID = std::uint8_t(Int(b, "Activated_Button_Sound_ID"));
        std::uint16_t img = std::uint16_t(Int(b, "Normal_Button_Image_ID"));
        out.Normal_Button_Image_ID_First = img;
        out.Normal_Button_Image_ID_Last = img;
        out.Normal_Repeat_Flag = 0;
        img = std::uint16_t(Int(b, "Selected_Button_Image_ID"));
        out.Selected_Button_Image_ID_First = img;
        out.Selected_Button_Image_ID_Last = img;
        out.Selected_Repeat_Flag = 0;
        img = std::uint16_t(Int(b, "Activated_Button_Image_ID"));
        out.Activated_Button_Image_ID_First = img;
        out.Activated_Button_Image_ID_Last = img;
        std::int32_t count = 0;
        if (!CountOf(b, "Command_Count", kMaxButtonCommands, count))
            return false;
        out.Command_Count = std::uint16_t(count);
        for (int k = 1; k <= count; ++k)
            if (!Command(b, k, out.Command[k - 1]))
                return false;
        return true;
    }

    bool Title(const TiXmlElement* t, AuthoringTitle& out) {
        char name[40];
        if (!CopyText(out.Video_File, t, "Video_File"))
            return false;
        for (int i = 0; i < 4; ++i) {
            std::snprintf(name, sizeof name, "Audio_File_%d", i);
            if (!CopyText(out.Audio_File[i], t, name))
                return false;
        }
        for (int i = 0; i < 4; ++i) {
            std::snprintf(name, sizeof name, "Subtitle_File_%d", i);
            if (!CopyText(out.Subtitle_File[i], t, name))
                return false;
        }
        for (int i = 0; i < 4; ++i) {
            std::snprintf(name, sizeof name, "Audio_Language_Code_%d", i);
            out.Audio_Language_Code[i] = PackLanguageCode(Text(t, name));
        }
        for (int i = 0; i < 4; ++i) {
            std::snprintf(name, sizeof name, "PG_Language_Code_%d", i);
            out.PG_Language_Code[i] = PackLanguageCode(Text(t, name));
        }
        out.IG_Language_Code[0] = PackLanguageCode(Text(t, "IG_Language_Code_0"));
        out.TextST_Language_Code[0] = PackLanguageCode(Text(t, "TextST_Language_Code_0"));
        out.fIG_Duration[0] = ScriptAtof(Text(t, "fIG_Duration_0"));
        std::int32_t fonts = 0;
        // the script holds szFontFile_0 .. szFontFile_11
        if (!CountOf(t, "Font_File_Count", 12, fonts))
            return false;
        out.Font_File_Count = std::uint8_t(fonts);
        for (int i = 0; i < 12; ++i) {
            std::snprintf(name, sizeof name, "szFontFile_%d", i);
            if (!CopyText(out.szFontFile[i], t, name))
                return false;
        }
        std::int32_t images = 0;
        if (!CountOf(t, "Button_Image_Count", kMaxButtonImages, images))
            return false;
        out.Button_Image_Count = std::uint8_t(images);
        for (int k = 1; k <= images; ++k) {
            if (!CopyText(out.Button_Image[k - 1].Button_Image, t, "Button_Image", k))
                return false;
            out.Button_Image[k - 1].Image_Number = std::uint8_t(k - 1);
        }
        out.Default_Button_Selected = std::uint8_t(Int(t, "Default_Button_Selected"));
        out.Default_Button_Activated = std::uint8_t(Int(t, "Default_Button_Activated"));
        std::int32_t buttons = 0;
        if (!CountOf(t, "Button_Count", kMaxButtons, buttons))
            return false;
        out.Button_Count = std::uint8_t(buttons);
        for (int b = 1; b <= buttons; ++b)
            if (!Button(Child(t, "Button", b), out.Button[b - 1]))
                return false;
        out.Entry_MovieObj_No = std::uint16_t(Int(t, "Entry_MovieObj_No"));
        out.Option_TV_System = std::uint8_t(Int(t, "Option_TV_System"));
        out.Option_Video_Format = std::uint8_t(Int(t, "Option_Video_Format"));
        out.Option_Video_Frame_Rate = std::uint8_t(Int(t, "Option_Video_Frame_Rate"));
        out.Option_Video_Aspect_Ratio = std::uint8_t(Int(t, "Option_Video_Aspect_Ratio"));
        return true;
    }

    bool MovieObject(const TiXmlElement* m, AuthoringMovieObject& out) {
        out.Resume_Intention_Flag = std::uint8_t(Int(m, "Resume_Intention_Flag"));
        out.Menu_Call_Mask = std::uint8_t(Int(m, "Menu_Call_Mask"));
        out.Title_Search_Mask = std::uint8_t(Int(m, "Title_Search_Mask"));
        std::int32_t count = 0;
        if (!CountOf(m, "Command_Count", kMaxMovieObjectCommands, count))
            return false;
        out.Command_Count = std::uint16_t(count);
        for (int k = 1; k <= count; ++k)
            if (!Command(m, k, out.Command[k - 1]))
                return false;
        return true;
    }

    bool PlayList(const TiXmlElement* p, AuthoringPlayList& out) {
        out.PlayList_Playback_Type = std::uint8_t(Int(p, "PlayList_Playback_Type"));
        out.PlayList_Random_Access_Flag = std::uint8_t(Int(p, "PlayList_Random_Access_Flag"));
        out.Audio_Mix_App_Flag = std::uint8_t(Int(p, "Audio_Mix_App_Flag"));
        out.Lossless_May_Bypass_Mixer_Flag = std::uint8_t(Int(p, "Lossless_May_Bypass_Mixer_Flag"));
        std::int32_t items = 0;
        if (!CountOf(p, "PlayItem_Count", kMaxPlayItems, items))
            return false;
        out.PlayItem_Count = std::uint16_t(items);
        for (int k = 1; k <= items; ++k) {
            const TiXmlElement* e = Child(p, "PlayItem", k);
            AuthoringPlayItem& it = out.PlayItem[k - 1];
            it.PlayItem_Link_Title_No = std::uint16_t(Real(e, "PlayItem_Link_Title_No"));
            // Left out, a play item is not seamless (1); 0 is no condition the format has.
            const char* condition = Text(e, "Connection_Condition");
            it.Connection_Condition = *condition ? std::uint8_t(Real(e, "Connection_Condition")) : 1;
            if (it.Connection_Condition == 0) {
                error_ = "PlayList " + std::to_string(listNumber_) + " PlayItem " + std::to_string(k) +
                         " Connection_Condition is \"" + condition + "\", not one of 1, 5, 6";
                return false;
            }
            it.PlayItem_Random_Access_Flag = std::uint8_t(Real(e, "PlayItem_Random_Access_Flag"));
            it.Still_Mode = std::uint8_t(Real(e, "Still_Mode"));
            it.Still_Time = std::uint16_t(Real(e, "Still_Time"));
        }
        std::int32_t subs = 0;
        if (!CountOf(p, "SubPath_Count", kMaxSubPaths, subs))
            return false;
        out.SubPath_Count = std::uint16_t(subs);
        for (int k = 1; k <= subs; ++k) {
            const TiXmlElement* e = Child(p, "SubPath", k);
            AuthoringSubPath& s = out.SubPath[k - 1];
            s.SubPath_Type = std::uint8_t(Real(e, "SubPath_Type"));
            s.Is_Repeat_SubPath = std::uint8_t(Real(e, "Is_Repeat_SubPath"));
            s.SubPath_Link_Title_No = std::uint16_t(Real(e, "SubPath_Link_Title_No"));
            s.Sync_PlayItem_ID = std::uint16_t(Real(e, "Sync_PlayItem_ID"));
        }
        std::int32_t marks = 0;
        if (!CountOf(p, "Chapter_Mark_Count", kMaxChapterMarks, marks))
            return false;
        out.Chapter_Mark_Count = std::uint16_t(marks);
        for (int k = 1; k <= marks; ++k) {
            const TiXmlElement* e = Child(p, "Chapter", k);
            out.Mark[k - 1] = ScriptAtof(Text(e, "Mark"));
            out.PlayItem_No[k - 1] = std::uint16_t(Real(e, "PlayItem_No"));
        }
        return true;
    }

    bool Root(const TiXmlElement* r, AuthoringJob& job) {
        if (!CopyText(job.BDFolder, r, "BDFolder"))
            return false;
        std::int32_t titles = 0, mobjs = 0, lists = 0, sounds = 0;
        if (!CountOf(r, "Title_Count", kMaxTitles, titles) || !CountOf(r, "MovieObj_Count", kMaxMovieObjects, mobjs) ||
            !CountOf(r, "PlayList_Count", kMaxPlayLists, lists) ||
            !CountOf(r, "Button_Sound_File_Count", kMaxButtonSounds, sounds))
            return false;
        job.Title_Count = std::uint8_t(titles);
        job.MovieObj_Count = std::uint8_t(mobjs);
        job.PlayList_Count = std::uint8_t(lists);
        job.First_Play_MovieObject_ID = std::uint16_t(Int(r, "First_Play_MovieObject_ID"));
        job.TopMenu_MovieObject_ID = std::uint8_t(Int(r, "TopMenu_MovieObject_ID"));
        job.Volume_Type = Int(r, "Volume_Type");
        for (int t = 1; t <= titles; ++t)
            if (!Title(Child(r, "Title", t), job.Title[t - 1]))
                return false;
        for (int m = 1; m <= mobjs; ++m)
            if (!MovieObject(Child(r, "MovieObj", m), job.MovieObj[m - 1]))
                return false;
        for (int p = 1; p <= lists; ++p)
            if (listNumber_ = p; !PlayList(Child(r, "PlayList", p), job.PlayList[p - 1]))
                return false;
        char name[40];
        for (int k = 0; k < kMaxButtonSounds && k < sounds; ++k) {
            std::snprintf(name, sizeof name, "Button_Sound_File%d", k);
            if (!CopyText(job.Button_Sound_File[k], r, name))
                return false;
        }
        job.Image_Build_Flag = Int(r, "Image_Build_Flag");
        if (!CopyText(job.Image_File, r, "Image_File"))
            return false;
        job.Disc_Type = std::uint8_t(Int(r, "Disc_Type"));
        return true;
    }

private:
    std::string& error_;
    int listNumber_ = 0; // the playlist being read, for error texts
};

} // namespace

CScriptReader::~CScriptReader() = default;

std::string CScriptReader::ReadScript(const std::string& path, AuthoringJob& job) {
    script_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "Failed to load the Document Pointer";
    script_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    TiXmlDocument doc;
    doc.Parse(script_.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (doc.Error()) {
        std::ostringstream s;
        s << doc.ErrorDesc() << " (row " << doc.ErrorRow() << ", column " << doc.ErrorCol() << ")";
        script_.clear();
        return s.str();
    }
    const TiXmlElement* root = doc.RootElement();
    std::string error;
    if (!root)
        error = "The script has no root element";
    else
        Walker(error).Root(root, job);
    script_.clear();
    return error;
}

} // namespace oltaric
