// Button checks over the record's counts and the commands' immediate operands.
#include "ButtonReferences.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

namespace oltaric {
namespace {

std::uint32_t Operand(const NavigationCommand& c) {
    return std::uint32_t(c.bytes[4]) << 24 | std::uint32_t(c.bytes[5]) << 16 | std::uint32_t(c.bytes[6]) << 8 |
           c.bytes[7];
}

std::string Span(int count, const char* what) {
    if (count <= 0)
        return std::string("there are no ") + what;
    return std::string(what) + " are 0 to " + std::to_string(count - 1);
}

// What a command names that does not exist; empty when it names nothing or something real.
std::string CheckCommand(const NavigationCommand& c, const AuthoringJob& job) {
    const std::uint8_t group = c.bytes[0] & 0x1F;
    const bool immediate = (c.bytes[1] & 0x80) != 0;
    const std::uint8_t option = c.bytes[1] & 0x0F;
    if (!immediate)
        return {};
    const std::uint32_t value = Operand(c);
    if (group == 0x01 && (option == 1 || option == 3)) {
        // titles are stored one above their index (0 is the top menu's number on the disc)
        const char* name = option == 1 ? "VM_Branch_JumpTitle" : "VM_Branch_CallTitle";
        if (value == 0 || value > std::uint32_t(job.Title_Count))
            return std::string(name) + " names title " + std::to_string(std::int64_t(value) - 1) + "; " +
                   Span(job.Title_Count, "titles");
    }
    if (group == 0x01 && (option == 0 || option == 2) && value >= std::uint32_t(job.MovieObj_Count))
        return std::string(option == 0 ? "VM_Branch_JumpObject" : "VM_Branch_CallObject") + " names movie object " +
               std::to_string(value) + "; " + Span(job.MovieObj_Count, "movie objects");
    if (group == 0x02 && option <= 2 && value >= std::uint32_t(job.PlayList_Count)) {
        const char* name = option == 0 ? "Play_List" : option == 1 ? "Play_Item" : "Play_Mark";
        return std::string(name) + " names playlist " + std::to_string(value) + "; " +
               Span(job.PlayList_Count, "playlists");
    }
    return {};
}

std::string CheckImage(const char* what, std::uint16_t first, std::uint16_t last, int images) {
    for (std::uint16_t v : {first, last})
        if (v != 255 && v >= images)
            return std::string(what) + " picture " + std::to_string(v) + " does not exist; " + Span(images, "pictures");
    return {};
}

} // namespace

int ButtonSoundCount(const AuthoringJob& job) {
    if (!job.Button_Sound_File[0][0])
        return 0;
    int n = 0;
    for (int s = 0; s < kMaxButtonSounds; ++s)
        if (job.Button_Sound_File[s][0])
            ++n;
    return n;
}

std::string CheckButtonReferences(const AuthoringJob& job) {
    const int sounds = ButtonSoundCount(job);
    for (int t = 0; t < std::min<int>(job.Title_Count, kMaxTitles); ++t) {
        const AuthoringTitle& title = job.Title[t];
        const std::string name = "Title " + std::to_string(t);
        if (title.Button_Count > kMaxButtons)
            return name + ": " + std::to_string(title.Button_Count) + " buttons; a page holds at most 32";
        if (title.Button_Image_Count > kMaxButtonImages)
            return name + ": " + std::to_string(title.Button_Image_Count) + " button pictures; at most 192";
        std::set<unsigned> ids;
        for (int b = 0; b < title.Button_Count; ++b) {
            if (!ids.insert(title.Button[b].Button_ID).second)
                return name + ", Button " + std::to_string(title.Button[b].Button_ID) +
                       ": the id is given to two buttons";
        }
        auto isButton = [&](unsigned id) { return id == 255 || ids.count(id) != 0; };
        if (title.Button_Count && !isButton(title.Default_Button_Selected))
            return name + ": Default_Button_Selected names button " + std::to_string(title.Default_Button_Selected) +
                   ", which is not on the page";
        if (title.Button_Count && !isButton(title.Default_Button_Activated))
            return name + ": Default_Button_Activated names button " +
                   std::to_string(title.Default_Button_Activated) + ", which is not on the page";
        for (int b = 0; b < title.Button_Count; ++b) {
            const AuthoringButton& k = title.Button[b];
            const std::string where = name + ", Button " + std::to_string(k.Button_ID) + ": ";
            const std::pair<const char*, std::uint16_t> neighbours[] = {
                {"the upper", k.Adjacent_Upper}, {"the lower", k.Adjacent_Lower},
                {"the left", k.Adjacent_Left}, {"the right", k.Adjacent_Right}};
            for (const auto& [side, id] : neighbours)
                if (!isButton(id))
                    return where + side + " neighbour " + std::to_string(id) + " is not a button of the page";
            for (auto [what, v] : {std::pair{"the selection sound", k.Selected_Button_Sound_ID},
                                   std::pair{"the activation sound", k.Activated_Button_Sound_ID}})
                if (v != 255 && v >= sounds)
                    return where + what + " " + std::to_string(v) + " does not exist; " +
                           Span(sounds, "button sounds");
            for (std::string e : {CheckImage("the normal", k.Normal_Button_Image_ID_First,
                                             k.Normal_Button_Image_ID_Last, title.Button_Image_Count),
                                  CheckImage("the selected", k.Selected_Button_Image_ID_First,
                                             k.Selected_Button_Image_ID_Last, title.Button_Image_Count),
                                  CheckImage("the activated", k.Activated_Button_Image_ID_First,
                                             k.Activated_Button_Image_ID_Last, title.Button_Image_Count)})
                if (!e.empty())
                    return where + e;
            for (int c = 0; c < std::min<int>(k.Command_Count, kMaxButtonCommands); ++c)
                if (std::string e = CheckCommand(k.Command[c], job); !e.empty())
                    return where + e;
        }
    }
    return {};
}

} // namespace oltaric
