// Test doubles for the engine: a scripted task, devices that log what they hear, a recording
// user interface and a power manager that counts power-off requests.
#pragma once

#include "engine/DevicePage.h"
#include "engine/DocumentView.h"
#include "engine/ITask.h"
#include "engine/QuenlixDoc.h"
#include "engine/SourceDevice.h"
#include "engine/TargetDevice.h"
#include "engine/UserInterface.h"

#include "system/PowerManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Everything the fakes see, in order.
extern std::vector<std::string> g_log;

class FakeTask : public ITask {
public:
    explicit FakeTask(std::string name, bool startOk = true, int polls = 1, bool fails = false)
        : name_(std::move(name)), startOk_(startOk), polls_(polls), fails_(fails) {}
    ~FakeTask() override { g_log.push_back("delete " + name_); }

    bool Start() override;
    void Stop() override { g_log.push_back("stop " + name_); }
    bool Poll() override;
    float GetProgress() override { return 0.5f; }
    std::string GetDisplayName() override;
    bool HasFailed() const override { return fails_ && done_; }

    std::function<void()> onStart;
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    bool startOk_;
    int polls_;
    bool fails_;
    bool done_ = false;
};

class FakePage : public CDevicePage {
public:
    FakePage(std::string owner, bool window) : owner_(std::move(owner)), window_(window) {}
    bool HasWindow() const override { return window_; }
    UINT GetDialogID() const override { return 1; }
    void OnAppNotify(UINT code, LPARAM) override {
        g_log.push_back("page " + owner_ + " " + std::to_string(code));
    }
    void GetSelectedFiles(std::vector<std::string>& files) override { files = selection; }
    void ClearSelection() override { selection.clear(); }
    std::vector<std::string> selection;

private:
    std::string owner_;
    bool window_;
};

class FakeSource : public CSourceDevice {
public:
    FakeSource(CQuenlixDoc* doc, std::string name, const GUID& id);
    ~FakeSource() override { g_log.push_back("destroy " + m_strName); }
    void OnAppNotify(UINT code, LPARAM) override {
        g_log.push_back("device " + m_strName + " " + std::to_string(code));
    }
};

class FakeTarget : public CTargetDevice {
public:
    FakeTarget(CQuenlixDoc* doc, std::string name, const GUID& id);
    ~FakeTarget() override { g_log.push_back("destroy " + m_strName); }
    bool CheckTransfer(CSourceDevice*) override { return allow; }
    HRESULT PrepareTarget(CSourceDevice*, CTranscodeTask*) override { return E_FAIL; }
    void OnAppNotify(UINT code, LPARAM) override {
        g_log.push_back("device " + m_strName + " " + std::to_string(code));
    }
    bool allow = true;
};

class LogView : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM) override {
        g_log.push_back("view " + std::to_string(code));
        if (onNotify)
            onNotify(code);
    }
    std::function<void(UINT)> onNotify;
};

class RecordingUI : public IUserInterface {
public:
    void MessageBox(const std::string& text, MessageIcon) override { messages.push_back(text); }
    void ShowError(const std::string& text, bool) override { errors.push_back(text); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowMissingComponent(const std::string& message, const std::string&) override {
        errors.push_back(message);
    }
    void RunTaskList(CQuenlixDoc&, bool) override { g_log.push_back("tasklist"); }
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

class CountingPower : public sys::PowerManager {
public:
    HRESULT Inhibit(const std::string&, const std::string&, std::unique_ptr<sys::SleepInhibitor>&,
                    std::string&) override {
        return S_OK;
    }
    HRESULT PowerOff(std::string&) override {
        ++powerOffs;
        g_log.push_back("poweroff");
        return S_OK;
    }
    int powerOffs = 0;
};

// Devices for a document: source "Src" (page with window), target "Tgt" (page without window).
void MakeFakeDevices(CQuenlixDoc& doc, DeviceList& devices);
