// The devices whose own classes are not built yet: present in the document's list with their
// names and identifiers, never available, and refusing every transfer.
#pragma once

#include "engine/SourceDevice.h"
#include "engine/TargetDevice.h"

class CPendingSourceDevice : public CSourceDevice {
public:
    CPendingSourceDevice(CQuenlixDoc* doc, UINT nameId, const GUID& id, int icon);
    bool IsAvailable() override { return false; }
    bool CreateTasks(TaskList&, CTargetDevice*, const std::vector<std::string>*) override { return false; }
};

class CPendingTargetDevice : public CTargetDevice {
public:
    CPendingTargetDevice(CQuenlixDoc* doc, UINT nameId, const GUID& id, int icon);
    bool IsAvailable() override { return false; }
    bool CheckTransfer(CSourceDevice*) override { return false; }
    HRESULT PrepareTarget(CSourceDevice*, CTranscodeTask*) override { return E_NOTIMPL; }
};
