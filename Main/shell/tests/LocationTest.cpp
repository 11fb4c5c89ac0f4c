// Places from paths and back, parents, equality and the names the combo shows.
#include "FakeNameSpace.h"

#include "shell/Location.h"

#include <gtest/gtest.h>

namespace shell {

namespace {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Location, PathsMapToPlacesAndBack) {
    const std::string root = test::Scratch("location");
    test::FakeNameSpace ns;
    ns.home = root + "/home/u";
    ns.desktop = root + "/home/u/Escritorio";
    ns.volumes = {"/", root + "/media/usb stick"};
    const std::string usb = root + "/media/usb stick";
    const struct {
        std::string path;
        std::vector<std::string> steps;
    } cases[] = {
        {ns.home, {"home"}},
        {ns.home + "/Videos/iTunes/", {"home", "Videos", "iTunes"}},
        {ns.desktop, {}},
        {ns.desktop + "/clips/a", {"desktop:clips", "a"}},
        {usb + "/PSP/VIDEO", {"computer", usb, "PSP", "VIDEO"}},
        {usb, {"computer", usb}},
        // Only whole names match a mount point.
        {usb + "er", Concat({"computer", "/"}, Split(usb + "er"))},
        {"/", {"computer", "/"}},
        {"relative/path", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const Location loc = Location::FromPath(c.path, ns);
        EXPECT_EQ(loc.Steps(), c.steps) << c.path;
        if (!c.path.empty() && c.path[0] == '/') {
            std::string trimmed = c.path;
            while (trimmed.size() > 1 && trimmed.back() == '/')
                trimmed.pop_back();
            EXPECT_EQ(loc.Path(ns), trimmed) << c.path;
        }
    }
    EXPECT_EQ(Location::Computer().Path(ns), "") << "Equipo has no folder of its own";
    EXPECT_EQ(Location().Path(ns), ns.desktop);
}

TEST(Location, ParentsEqualityAndNames) {
    test::FakeNameSpace ns;
    ns.home = "/home/u";
    ns.desktop = "/home/u/Desktop";
    ns.volumes = {"/", "/media/u/CARD"};
    Location desktop;
    desktop.RemoveLastStep();
    EXPECT_TRUE(desktop.IsDesktop()) << "the desktop's parent is the desktop";
    Location deep({"computer", "/media/u/CARD", "PSP"});
    EXPECT_EQ(deep.Parent(), Location({"computer", "/media/u/CARD"}));
    EXPECT_EQ(deep.Parent().Parent().Parent(), Location());
    EXPECT_NE(deep, Location({"computer", "/media/u/CARD", "psp"}));
    EXPECT_EQ(deep.DisplayName(ns), "PSP");
    EXPECT_EQ(deep.Parent().DisplayName(ns), "CARD");
    EXPECT_EQ(Location({"computer", "/"}).DisplayName(ns), "/");
    EXPECT_EQ(Location::Computer().DisplayName(ns), "Equipo");
    EXPECT_EQ(Location::Home().DisplayName(ns), "u");
    EXPECT_EQ(Location().DisplayName(ns), "Escritorio");
    EXPECT_EQ(Location({"desktop:clips"}).Path(ns), "/home/u/Desktop/clips");
}

} // namespace shell
