// Target device base: the checks and graph steps of the writing side of a transfer.
#pragma once

#include "engine/BaseDevice.h"

#include "core/HResult.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class CSourceDevice;
class CTranscodeTask;
class CDeviceTitle;

class CTargetDevice : public CBaseDevice {
public:
    explicit CTargetDevice(CQuenlixDoc* doc) : CBaseDevice(doc) { m_nDirection = DEVICE_TARGET; }

    // Asked before any task is made; may ask the user.
    virtual bool CheckTransfer(CSourceDevice* /*source*/) { return true; }
    // Output path, encoders and the task's target pins.
    virtual HRESULT PrepareTarget(CSourceDevice* source, CTranscodeTask* task) = 0;
    // Multiplexer, writer and time grabber, after the source side is connected.
    virtual HRESULT CompleteGraph(CSourceDevice* /*source*/, CTranscodeTask* /*task*/) { return S_OK; }
    virtual std::string GetVolumeName();
    virtual bool GetTitles(std::list<std::unique_ptr<CDeviceTitle>>& /*titles*/) { return false; }
    // The folders this target writes its outputs into (where stale partial outputs are looked for).
    virtual std::vector<std::string> GetOutputFolders() const { return {}; }
};
