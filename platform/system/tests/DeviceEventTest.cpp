// Device-change notifications: parsing of udev block events and posting to registered windows.
#include "system/DeviceNotifier.h"
#include "system/UdevDeviceSource.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(DeviceEvent, ParsesUdevBlockEvents) {
    using P = sys::DeviceProperties;
    const P sr0 = {{"DEVNAME", "/dev/sr0"}, {"DEVTYPE", "disk"}, {"ID_CDROM", "1"}};
    auto with = [](P p, P more) {
        for (auto& [k, v] : more)
            p[k] = v;
        return p;
    };
    struct Case {
        const char* what;
        std::string action;
        P props;
        bool event;
        WPARAM type;
        DWORD flags;
        bool media;
    } cases[] = {
        {"usb stick partition",
         "add",
         {{"DEVNAME", "/dev/sdb1"},
          {"DEVTYPE", "partition"},
          {"ID_FS_LABEL", "CAMARA"},
          {"ID_FS_TYPE", "vfat"}},
         true,
         DBT_DEVICEARRIVAL,
         0,
         false},
        {"stick removed",
         "remove",
         {{"DEVNAME", "/dev/sdb1"}, {"DEVTYPE", "partition"}},
         true,
         DBT_DEVICEREMOVECOMPLETE,
         0,
         false},
        {"drive added", "add", sr0, true, DBT_DEVICEARRIVAL, 0, false},
        {"disc inserted", "change", with(sr0, {{"DISK_MEDIA_CHANGE", "1"}, {"ID_CDROM_MEDIA", "1"}}), true,
         DBT_DEVICEARRIVAL, DBTF_MEDIA, true},
        {"disc ejected", "change", with(sr0, {{"DISK_MEDIA_CHANGE", "1"}}), true, DBT_DEVICEREMOVECOMPLETE,
         DBTF_MEDIA, false},
        {"eject request only", "change", with(sr0, {{"DISK_EJECT_REQUEST", "1"}, {"ID_CDROM_MEDIA", "1"}}),
         false, 0, 0, false},
        {"change of a hard disk",
         "change",
         {{"DEVNAME", "/dev/sda"}, {"DISK_MEDIA_CHANGE", "1"}},
         false,
         0,
         0,
         false},
        {"no device node", "add", {{"DEVTYPE", "disk"}}, false, 0, 0, false},
        {"other action", "bind", sr0, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto e = sys::ParseBlockEvent(c.action, c.props);
        ASSERT_EQ(e.has_value(), c.event) << c.what;
        if (!e)
            continue;
        EXPECT_EQ(e->type, c.type) << c.what;
        EXPECT_EQ(e->flags, c.flags) << c.what;
        EXPECT_EQ(e->mediaPresent, c.media) << c.what;
        EXPECT_EQ(e->devnode, c.props.at("DEVNAME")) << c.what;
    }
    auto stick = sys::ParseBlockEvent("add", cases[0].props);
    EXPECT_EQ(stick->label, "CAMARA");
    EXPECT_EQ(stick->fsType, "vfat");
    EXPECT_EQ(stick->devtype, "partition");
    EXPECT_FALSE(stick->optical);
    EXPECT_EQ(sys::ParseBlockEvent("add", {{"DEVNAME", "sr1"}})->devnode, "/dev/sr1");
}

namespace {

// Hands the notifier's callback to the test, which then plays the udev worker.
class FakeSource : public sys::DeviceEventSource {
public:
    struct Shared {
        Callback callback;
        int starts = 0;
        int stops = 0;
        bool fail = false;
    };
    explicit FakeSource(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    HRESULT Start(Callback cb, std::string& error) override {
        if (s_->fail) {
            error = "no netlink";
            return E_FAIL;
        }
        ++s_->starts;
        s_->callback = std::move(cb);
        return S_OK;
    }
    void Stop() override {
        ++s_->stops;
        s_->callback = nullptr;
    }

private:
    std::shared_ptr<Shared> s_;
};

} // namespace

TEST(DeviceNotifier, PostsDeviceChangeToEveryRegisteredWindow) {
    sys::DeviceNotifier notifier;
    auto shared = std::make_shared<FakeSource::Shared>();
    ASSERT_EQ(notifier.SetSource(std::make_unique<FakeSource>(shared)), S_OK);
    msg::MessageQueue a, b;
    std::string error;
    ASSERT_EQ(notifier.Register(a.Handle(), error), S_OK);
    ASSERT_EQ(notifier.Register(b.Handle(), error), S_OK);
    EXPECT_EQ(shared->starts, 1);
    EXPECT_EQ(notifier.SetSource(nullptr), E_UNEXPECTED); // not while running

    std::thread worker([&] {
        shared->callback("change", {{"DEVNAME", "/dev/sr0"},
                                    {"ID_CDROM", "1"},
                                    {"DISK_MEDIA_CHANGE", "1"},
                                    {"ID_CDROM_MEDIA", "1"}});
        shared->callback("change", {{"DEVNAME", "/dev/sda"}}); // ignored
        shared->callback("remove", {{"DEVNAME", "/dev/sdb1"}});
    });
    worker.join();

    for (auto* q : {&a, &b}) {
        auto m1 = q->Queue().Wait(1s);
        ASSERT_TRUE(m1);
        EXPECT_EQ(m1->message, WM_DEVICECHANGE);
        EXPECT_EQ(m1->wParam, DBT_DEVICEARRIVAL);
        sys::DeviceEvent e;
        ASSERT_TRUE(notifier.GetEvent(m1->lParam, e));
        EXPECT_EQ(e.devnode, "/dev/sr0");
        EXPECT_EQ(e.flags, DBTF_MEDIA);
        auto m2 = q->Queue().Wait(1s);
        ASSERT_TRUE(m2);
        EXPECT_EQ(m2->wParam, DBT_DEVICEREMOVECOMPLETE);
        ASSERT_TRUE(notifier.GetEvent(m2->lParam, e));
        EXPECT_EQ(e.devnode, "/dev/sdb1");
        EXPECT_FALSE(q->Queue().TryGet());
    }

    // The last window's unregistration stops the source; later events reach nobody.
    notifier.Unregister(a.Handle());
    EXPECT_EQ(shared->stops, 0);
    notifier.Unregister(b.Handle());
    EXPECT_EQ(shared->stops, 1);
    EXPECT_EQ(notifier.Dispatch("add", {{"DEVNAME", "/dev/sdc"}}), 0);
}

TEST(DeviceNotifier, OldEventsAreForgottenAndUnknownIdsRefused) {
    sys::DeviceNotifier notifier;
    auto shared = std::make_shared<FakeSource::Shared>();
    notifier.SetSource(std::make_unique<FakeSource>(shared));
    msg::MessageQueue q;
    std::string error;
    ASSERT_EQ(notifier.Register(q.Handle(), error), S_OK);
    for (std::size_t i = 0; i < sys::DeviceNotifier::kKeptEvents + 1; ++i)
        EXPECT_EQ(notifier.Dispatch("add", {{"DEVNAME", "/dev/sd" + std::to_string(i)}}), 1);
    auto first = q.Queue().TryGet();
    ASSERT_TRUE(first);
    sys::DeviceEvent e;
    EXPECT_FALSE(notifier.GetEvent(first->lParam, e));
    EXPECT_FALSE(notifier.GetEvent(0, e));
    auto second = q.Queue().TryGet();
    ASSERT_TRUE(notifier.GetEvent(second->lParam, e));
    EXPECT_EQ(e.devnode, "/dev/sd1");
    notifier.Unregister(q.Handle());
}

TEST(DeviceNotifier, RegistrationFailures) {
    sys::DeviceNotifier notifier;
    auto shared = std::make_shared<FakeSource::Shared>();
    shared->fail = true;
    notifier.SetSource(std::make_unique<FakeSource>(shared));
    std::string error;
    EXPECT_EQ(notifier.Register(msg::HandleFromDword(0xFFFFFFF0u), error), E_HANDLE);
    msg::MessageQueue q;
    EXPECT_EQ(notifier.Register(q.Handle(), error), E_FAIL);
    EXPECT_EQ(error, "no netlink");
    EXPECT_EQ(notifier.Dispatch("add", {{"DEVNAME", "/dev/sdc"}}), 0);
}

// The real monitor either starts and stops cleanly or says why it cannot listen.
TEST(UdevDeviceSource, StartsAndStopsOrReportsWhy) {
    sys::UdevDeviceSource source;
    std::string error;
    HRESULT hr = source.Start([](const std::string&, const sys::DeviceProperties&) {}, error);
    if (FAILED(hr))
        EXPECT_FALSE(error.empty());
    else
        EXPECT_EQ(source.Start([](const std::string&, const sys::DeviceProperties&) {}, error), S_FALSE);
    source.Stop();
    source.Stop();
}
