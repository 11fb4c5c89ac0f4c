// Test doubles for the engine.
#include "FakeDevices.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

std::vector<std::string> g_log;

bool FakeTask::Start() {
    g_log.push_back("start " + name_);
    if (onStart)
        onStart();
    return startOk_;
}

bool FakeTask::Poll() {
    if (--polls_ > 0)
        return true;
    done_ = true;
    return false;
}

std::string FakeTask::GetDisplayName() {
    return FormatText(LoadStringText(294), {name_});
}

FakeSource::FakeSource(CQuenlixDoc* doc, std::string name, const GUID& id) : CSourceDevice(doc) {
    m_strName = std::move(name);
    m_guid = id;
}

FakeTarget::FakeTarget(CQuenlixDoc* doc, std::string name, const GUID& id) : CTargetDevice(doc) {
    m_strName = std::move(name);
    m_guid = id;
}

void MakeFakeDevices(CQuenlixDoc& doc, DeviceList& devices) {
    auto src = std::make_unique<FakeSource>(&doc, "Src", DEVICEID_COMPUTER_SOURCE);
    src->SetPage(std::make_unique<FakePage>("Src", true));
    auto tgt = std::make_unique<FakeTarget>(&doc, "Tgt", DEVICEID_COMPUTER_TARGET);
    tgt->SetPage(std::make_unique<FakePage>("Tgt", false));
    devices.push_back(std::move(src));
    devices.push_back(std::move(tgt));
}
