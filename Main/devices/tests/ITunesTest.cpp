// The iPod and iPhone targets through the document: outputs in the iTunes folder checked with
// ffprobe, each finished file handed to the media library of its own target, the "not
// installed" message naming the folder, nothing handed over for a failed transfer, and a slow
// library that holds up neither the queue nor the next transfer (but does hold up a power-off).
#include "devices/ComponentSetup.h"
#include "devices/IPhoneTgtDev.h"
#include "devices/IPodTgtDev.h"
#include "devices/MediaLibrary.h"
#include "devices/StandardDevices.h"

#include "engine/DeviceIds.h"
#include "engine/FilterLibraryInterfaces.h"
#include "engine/UserInterface.h"

#include "com/Com.h"
#include "system/PowerManager.h"

#include "TransferFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace fs = std::filesystem;

namespace {

using transfer_test::Fixture;

// The command's output without its final line breaks.
std::string Shell(const std::string& command) {
    std::string out = transfer_test::Run(command);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class RecordingUI : public IUserInterface {
public:
    void MessageBox(const std::string& text, MessageIcon) override { errors.push_back(text); }
    void ShowError(const std::string& text, bool modal) override {
        errors.push_back(text);
        modeless += !modal;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowMissingComponent(const std::string& message, const std::string&) override { errors.push_back(message); }
    void RunTaskList(CQuenlixDoc&, bool) override {}
    std::vector<std::string> errors;
    int modeless = 0;
};

struct Library {
    std::vector<std::string> added;
    int syncs = 0;
    HRESULT addResult = S_OK;
    HRESULT syncResult = S_OK;
    // When set, the first add waits for it (a library that answers slowly).
    std::shared_future<void> firstAddMayGo;
};

class FakeLibrary : public IMediaLibrary {
public:
    explicit FakeLibrary(Library* l) : l_(l) {}
    HRESULT AddFile(const std::string& path) override {
        if (l_->firstAddMayGo.valid() && l_->added.empty())
            l_->firstAddMayGo.wait();
        if (SUCCEEDED(l_->addResult))
            l_->added.push_back(path);
        return l_->addResult;
    }
    HRESULT Synchronize() override {
        ++l_->syncs;
        return l_->syncResult;
    }

private:
    Library* l_;
};

class CountingPower : public sys::PowerManager {
public:
    HRESULT Inhibit(const std::string&, const std::string&, std::unique_ptr<sys::SleepInhibitor>&,
                    std::string&) override {
        return S_OK;
    }
    HRESULT PowerOff(std::string&) override {
        ++powerOffs;
        return S_OK;
    }
    int powerOffs = 0;
};

class ITunesTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTransferComponents();
        power = std::make_shared<CountingPower>();
        previousPower = sys::SetPowerManager(power);
        ui = std::make_shared<RecordingUI>();
        previous = SetUserInterface(ui);
        const char* data = std::getenv("SUITE_TEST_DATA");
        folder = fs::path(data ? data : "/tmp") /
                 ("itunes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid())) /
                 "iTunes";
        fs::remove_all(folder.parent_path());
        doc = CreateQuenlixDoc();
        source = static_cast<CSourceDevice*>(doc->FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
        ipod = static_cast<CIPodTgtDev*>(doc->FindDeviceByGuid(DEVICEID_IPOD_TARGET));
        iphone = static_cast<CIPhoneTgtDev*>(doc->FindDeviceByGuid(DEVICEID_IPHONE_TARGET));
        fs::create_directories(folder.parent_path());
        ipod->SetDeviceFolder(folder.string());
        iphone->SetDeviceFolder(folder.string());
    }
    void TearDown() override {
        doc.reset();
        SetMediaLibraryFactory(nullptr);
        SetUserInterface(previous);
        sys::SetPowerManager(previousPower);
        fs::remove_all(folder.parent_path());
    }
    void UseLibrary(Library* l) {
        SetMediaLibraryFactory([l](std::unique_ptr<IMediaLibrary>* out) {
            *out = std::make_unique<FakeLibrary>(l);
            return S_OK;
        });
    }
    // Runs the queue until idle; with `handedOver` also until the library took every file and
    // its reports were shown.
    void TransferTo(CTargetDevice* to, const std::vector<std::string>& files, bool handedOver = true) {
        RunQueue(to, files);
        if (!handedOver)
            return;
        ipod->WaitForLibrary();
        iphone->WaitForLibrary();
        RunPostedUserInterfaceCalls();
    }
    void RunQueue(CTargetDevice* to, const std::vector<std::string>& files) {
        doc->AddTasks(source, &files, to);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool idle = false;
        while (!idle && std::chrono::steady_clock::now() < deadline) {
            std::string text;
            float progress = 0;
            doc->ProcessQueue(idle, text, progress);
            if (!idle)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(doc->IsIdle());
    }
    std::string Probe(const std::string& path, const char* select, const char* entries) {
        return Shell(std::string("ffprobe -v error -of csv=p=0 ") + select + " -show_entries " + entries + " '" + path +
                     "'");
    }
    static std::string Clip() {
        return Fixture("clip-25-43-stereo.mp4", "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
                                                "sine=frequency=440:sample_rate=48000 -t 1.5 -c:v libx264 -pix_fmt "
                                                "yuv420p -c:a aac -ac 2");
    }
    static std::string Audio() {
        return Fixture("audio-only.m4a", "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1.5 -c:a aac -ac 2");
    }

    std::shared_ptr<CountingPower> power;
    std::shared_ptr<sys::PowerManager> previousPower;
    std::shared_ptr<RecordingUI> ui;
    std::shared_ptr<IUserInterface> previous;
    fs::path folder;
    std::unique_ptr<CQuenlixDoc> doc;
    CSourceDevice* source = nullptr;
    CIPodTgtDev* ipod = nullptr;
    CIPhoneTgtDev* iphone = nullptr;
};

} // namespace

TEST_F(ITunesTransfer, WithoutTheLibraryEachFileStaysAndTheUserIsTold) {
    EXPECT_TRUE(ipod->IsAvailable());
    const std::string missing = "No se ha podido abrir iTunes. Descargue e instale iTunes. Los archivos se han copiado a " +
                                folder.string() +
                                " y los podrá transferir manualmente en cuanto iTunes esté instalado correctamente.";
    TransferTo(ipod, {Clip()});
    TransferTo(ipod, {Clip()});
    EXPECT_EQ(ui->errors, (std::vector<std::string>{missing, missing}));
    EXPECT_EQ(ui->modeless, 2);
    EXPECT_EQ(Shell("ls '" + folder.string() + "'"), "clip-25-43-stereo (2).mp4\nclip-25-43-stereo.mp4");
    const std::string video = (folder / "clip-25-43-stereo.mp4").string();
    EXPECT_EQ(Probe(video, "-select_streams v:0", "stream=codec_name,width,height"), "h264,320,240");
    EXPECT_EQ(Probe(video, "-select_streams a:0", "stream=codec_name,sample_rate"), "aac,44100");

    // Audio goes to the same folder as M4A, through the filter library's file writer when installed.
    ComPtr<IBaseFilter> writer;
    const bool fileWriter = SUCCEEDED(CoCreateInstance(CLSID_FileRenderFilter, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IBaseFilter, writer.GetVoidAddress()));
    writer = nullptr;
    TransferTo(ipod, {Audio()});
    if (!fileWriter) {
        EXPECT_FALSE(fs::exists(folder / "audio-only.m4a"));
        return;
    }
    EXPECT_EQ(ui->errors.back(), missing);
    const std::string audio = (folder / "audio-only.m4a").string();
    EXPECT_EQ(Probe(audio, "-select_streams v", "stream=codec_name"), "");
    EXPECT_EQ(Probe(audio, "-select_streams a:0", "stream=codec_name"), "aac");
}

TEST_F(ITunesTransfer, EachTargetHandsOverOnlyItsOwnFinishedFiles) {
    Library library;
    UseLibrary(&library);
    TransferTo(iphone, {Clip()});
    ASSERT_EQ(library.added, std::vector<std::string>{(folder / "clip-25-43-stereo.mp4").string()})
        << "added once, by the iPhone target only";
    EXPECT_EQ(library.syncs, 1);
    EXPECT_TRUE(ui->errors.empty());
    EXPECT_EQ(Probe(library.added[0], "-select_streams v:0", "stream=width,height"), "480,360");

    // A transfer that fails adds nothing.
    const fs::path broken = folder.parent_path() / "broken.mp4";
    Shell("head -c 3000 '" + Clip() + "' > '" + broken.string() + "'");
    TransferTo(ipod, {broken.string()});
    EXPECT_EQ(library.added.size(), 1u);

    // Adding fails, or the synchronisation: told apart.
    library.addResult = E_FAIL;
    TransferTo(ipod, {Clip()});
    library.addResult = S_OK;
    library.syncResult = S_FALSE;
    TransferTo(ipod, {Clip()});
    ASSERT_GE(ui->errors.size(), 2u);
    EXPECT_EQ(ui->errors[ui->errors.size() - 2],
              "No se han podido añadir los archivos a iTunes. Puede encontrar sus archivos en la carpeta " +
                  folder.string() + ".");
    EXPECT_EQ(ui->errors.back(), "Los archivos se han añadido a iTunes, pero se produjo un error durante la "
                                 "sincronización. Puede encontrar sus archivos en la carpeta " +
                                     folder.string() + ".");
}

TEST_F(ITunesTransfer, ASlowLibraryHoldsUpNeitherTheQueueNorTheNextFile) {
    Library library;
    std::promise<void> release;
    library.firstAddMayGo = release.get_future().share();
    UseLibrary(&library);

    // Both transfers finish while the library still holds the first file.
    TransferTo(ipod, {Clip(), Clip()}, false);
    EXPECT_TRUE(library.added.empty());
    EXPECT_EQ(Shell("ls '" + folder.string() + "'"), "clip-25-43-stereo (2).mp4\nclip-25-43-stereo.mp4");

    // An armed power-off waits for the library.
    doc->SetPowerOffArmed(true);
    bool idle = false;
    std::string text;
    float progress = 0;
    doc->ProcessQueue(idle, text, progress);
    EXPECT_TRUE(idle);
    EXPECT_EQ(power->powerOffs, 0);
    EXPECT_TRUE(ipod->HasBackgroundWork());

    release.set_value();
    ipod->WaitForLibrary();
    EXPECT_FALSE(ipod->HasBackgroundWork());
    doc->ProcessQueue(idle, text, progress);
    EXPECT_EQ(power->powerOffs, 1);
    RunPostedUserInterfaceCalls();
    ASSERT_EQ(library.added.size(), 2u);
    EXPECT_NE(library.added[0], library.added[1]) << "each file handed over once";
    EXPECT_EQ(library.syncs, 2);
    EXPECT_TRUE(ui->errors.empty());
}
