// Source device base: the default source side of a transfer graph (file or http address through
// a demultiplexer and decoders to the target's encoder pins) and the task creation.
#pragma once

#include "engine/BaseDevice.h"

#include "core/ComPtr.h"
#include "core/HResult.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

struct IPin;
class CTargetDevice;
class CTranscodeTask;
class ITask;

using TaskList = std::list<std::unique_ptr<ITask>>;

class CSourceDevice : public CBaseDevice {
public:
    explicit CSourceDevice(CQuenlixDoc* doc) : CBaseDevice(doc) { m_nDirection = DEVICE_SOURCE; }

    virtual HRESULT BuildAudioGraph(CTargetDevice* target, CTranscodeTask* task);
    virtual HRESULT BuildVideoGraph(CTargetDevice* target, CTranscodeTask* task);
    virtual HRESULT CompleteGraph(CTargetDevice* /*target*/, CTranscodeTask* /*task*/) { return S_OK; }
    // Total seconds of what the page selects (0 when nothing can be read).
    virtual double GetSelectedDuration();
    // Appends one task per supported item at the tail of taskList; false when the target
    // refused the transfer (then nothing happened).
    virtual bool CreateTasks(TaskList& taskList, CTargetDevice* target,
                             const std::vector<std::string>* files);

protected:
    HRESULT BuildVideoSourceChain(CTranscodeTask* task, ComPtr<IPin>& videoOut);
    HRESULT AddDemultiplexer(CTranscodeTask* task, const GUID& clsid, IPin* streamPin,
                             ComPtr<IPin>& videoPin);
    HRESULT AddVideoDecoder(CTranscodeTask* task, const GUID& clsid, IPin* videoPin,
                            ComPtr<IPin>& decodedPin);
    HRESULT AddDefaultSource(CTranscodeTask* task, ComPtr<IPin>& pin);
};
