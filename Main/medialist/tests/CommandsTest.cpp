// Properties rows against ffprobe, deleting a selection (files only), and a companion program
// receiving the path as one argument.
#include "FakeMediaInfo.h"
#include "Fixtures.h"
#include "TestFolder.h"

#include "MediaInfoObject.h"
#include "medialist/MediaCaption.h"
#include "medialist/MediaCommands.h"
#include "medialist/MediaProperties.h"

#include "system/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace medialist {

namespace fs = std::filesystem;

TEST(MediaProperties, RowsInOrderAsFfprobeSeesThem) {
    mediainfo::RegisterMediaInfoClass();
    const std::string video = codecs::test::Fixture("h264aac.mp4");
    auto p = codecs::test::Probe(video);
    const std::int64_t t = 1000000000;
    const PropertyRows rows = ReadMediaProperties(video, false, t);
    const PropertyRows expected{
        {"Último modificado", FormatDate(t)},
        {"Contiene vídeo", "Sí"},
        {"Anchura de vídeo", p["video.width"]},
        {"Altura de vídeo", p["video.height"]},
        {"Duración en segundos", TwoDecimals(std::stod(p["format.duration"]))},
        {"Ratio de frames", "25.00"},
        {"Contiene audio", "Sí"},
        {"Frecuencia de muestreo del audio", p["audio.sample_rate"]},
        {"Número de canales de audio", p["audio.channels"]},
        {"Resolución del audio en bits", "16"},
    };
    EXPECT_EQ(rows, expected);

    const std::string audio = codecs::test::Fixture("surround.mp4");
    p = codecs::test::Probe(audio);
    const PropertyRows audioRows = ReadMediaProperties(audio, false, t);
    ASSERT_EQ(audioRows.size(), 6u);
    EXPECT_EQ(audioRows[1], (std::pair<std::string, std::string>{"Contiene vídeo", "No"}));
    EXPECT_EQ(audioRows[3].second, p["audio.sample_rate"]);
    EXPECT_EQ(audioRows[4].second, p["audio.channels"]);

    EXPECT_EQ(ReadMediaProperties("/nonexistent.mp4", false, t),
              (PropertyRows{{"Último modificado", FormatDate(t)}}));
    EXPECT_TRUE(ReadMediaProperties("/nonexistent", true, 0).empty());
}

TEST(MediaProperties, TwoDecimalsTable) {
    const std::pair<double, const char*> cases[] = {
        {2.0, "2.00"}, {29.97002997, "29.97"}, {0.005, "0.01"}, {-1.5, "-1.50"}, {125.9, "125.90"}, {0.0, "0.00"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(TwoDecimals(v), text) << v;
}

TEST(MediaCommands, DeleteRemovesOnlyTheSelectedFiles) {
    const std::string dir = test::MakeFolder("commands-delete");
    for (const char* f : {"a.mp4", "b.mp4", "c.mp4"})
        test::MakeFile(dir + "/" + f);
    fs::create_directory(dir + "/sub");
    test::MakeFile(dir + "/sub/inner.mp4");
    MediaListModel model;
    ASSERT_TRUE(model.ShowFolder(dir));
    ASSERT_EQ(model.Rows().size(), 4u); // sub, a, b, c
    EXPECT_EQ(DeleteMediaFiles(model, {0, 1, 3}), 2);
    EXPECT_EQ(test::Shell("cd '" + dir + "' && find . | sort"), ".\n./b.mp4\n./sub\n./sub/inner.mp4");
    EXPECT_EQ(model.Rows().size(), 2u) << "listed again";
}

TEST(MediaCommands, CompanionGetsThePathAsOneArgument) {
    const std::string name = "medialist-companion-" + std::to_string(getpid());
    const std::string script = sys::ExecutableDir() + "/" + name;
    const std::string out = test::MakeFolder("commands-companion") + "/args";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out
          << "'\n";
    }
    chmod(script.c_str(), 0755);
    const std::string path = "/v/it's a \"clip\"; rm -rf x $(id).mp4";
    ASSERT_EQ(OpenWithCompanion(name, path), S_OK);
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    unlink(script.c_str());
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, path);
    EXPECT_EQ(OpenWithCompanion("no-such-companion", path), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(OpenWithCompanion(name, ""), E_INVALIDARG);
}

} // namespace medialist
