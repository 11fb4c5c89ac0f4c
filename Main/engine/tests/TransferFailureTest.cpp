// The error box's second line: which file a failure concerns and the reason, from the result
// code and from what the output's folder and the source show.
#include "engine/TransferFailure.h"

#include "mediagraph/Errors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class TransferFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("failure-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        source = (dir / "film.mp4").string();
        std::ofstream(source) << "bytes";
        output = (dir / "out" / "film.mpeg").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string source, output;
};

struct CodeCase {
    HRESULT hr;
    bool aboutOutput;
    const char* reason;
};

TEST_F(TransferFailureTest, TheCodeNamesTheFileAndTheReason) {
    const CodeCase cases[] = {
        {STG_E_MEDIUMFULL, true, "No queda espacio en el dispositivo"},
        {E_ACCESSDENIED, true, "Permiso denegado"},
        {REGDB_E_CLASSNOTREG, false, "Falta un componente necesario para esta transferencia"},
        {VFW_E_INVALID_FILE_FORMAT, false, "El archivo está dañado o no es un archivo multimedia"},
        {VFW_E_CANNOT_RENDER, false, "El archivo está dañado o no es un archivo multimedia"},
        {E_FAIL, false, "El archivo está dañado o no es un archivo multimedia"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(DescribeTransferFailure(c.hr, source, output),
                  (c.aboutOutput ? output : source) + ": " + c.reason)
            << std::hex << c.hr;
}

TEST_F(TransferFailureTest, AMissingFolderOrSourceIsSaidSo) {
    const std::string nowhere = (dir / "gone" / "film.mpeg").string();
    EXPECT_EQ(DescribeTransferFailure(E_FAIL, source, nowhere), nowhere + ": La carpeta no existe");
    fs::remove(source);
    EXPECT_EQ(DescribeTransferFailure(VFW_E_CANNOT_RENDER, source, output),
              source + ": El archivo no existe");
}

} // namespace
