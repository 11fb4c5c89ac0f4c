// CQuenlixDoc: the main program's document: the fixed device list, the transfer queue with the
// running task, the notifications and the power-off when the queue runs empty. A task whose run
// has ended commits its outputs while the next one already runs.
//
// Threads: everything runs on the user-interface thread. ProcessQueue is reached from two timers
// and again from inside message boxes shown by Start or by Notify receivers; the busy flag turns
// every nested call away, and a cancel that arrives while a step runs is kept in a flag and served
// at the start of the next step. The document owns the devices, the queued tasks and the running
// task; views are registered by their owners and not owned.
#pragma once

#include "engine/ITask.h"
#include "engine/SourceDevice.h"

#include "core/Guid.h"
#include "core/Types.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBaseDevice;
class CTargetDevice;
class IDocumentView;

using DeviceList = std::vector<std::unique_ptr<CBaseDevice>>;

class CQuenlixDoc {
public:
    // Fills the device list in its fixed order; the document is the devices' owner.
    using DeviceFactory = std::function<void(CQuenlixDoc& doc, DeviceList& devices)>;

    explicit CQuenlixDoc(const DeviceFactory& makeDevices);
    virtual ~CQuenlixDoc();
    CQuenlixDoc(const CQuenlixDoc&) = delete;
    CQuenlixDoc& operator=(const CQuenlixDoc&) = delete;

    CBaseDevice* FindDeviceByGuid(const GUID& id) const;
    CBaseDevice* FindDeviceByName(const std::string& name, int direction) const;
    const DeviceList& GetDevices() const { return m_devices; }

    // files null: the source takes its page's selection.
    void AddTasks(CSourceDevice* source, const std::vector<std::string>* files, CTargetDevice* target);
    // Queues tasks made elsewhere (the disc and online sources), at the head like AddTasks.
    void QueueTasks(TaskList tasks);
    // One queue step. progress is 0..1 or kProgressIndeterminate.
    void ProcessQueue(bool& idle, std::string& statusText, float& progress);
    void CancelCurrentTask();
    // Between two queue steps of a loop without a window (the headless task list): waits up to
    // `period` while a task runs, and no longer once it has ended, so that the next step starts
    // the next task at once; without a running task it returns at once.
    void WaitForNextStep(std::chrono::milliseconds period);
    // Command-line transfer from the computer source to the target of that display name.
    bool SendTo(const std::string& deviceName, const std::vector<std::string>& files);
    void Notify(UINT code, LPARAM param);
    virtual void OnAppNotify(UINT /*code*/, LPARAM /*param*/) {}

    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);

    bool IsPowerOffArmed() const { return m_bPowerOff; }
    void SetPowerOffArmed(bool armed) { m_bPowerOff = armed; }
    bool HasCurrentTask() const { return static_cast<bool>(m_pCurrentTask); }
    std::size_t QueuedTaskCount() const { return m_queue.size(); }
    // The queued tasks, the next to run first (the document keeps owning them).
    std::vector<ITask*> QueuedTasks() const;
    // Removes and deletes a queued task; false when that task is not (or no longer) queued.
    bool RemoveQueuedTask(const ITask* task);
    bool IsIdle() const { return !m_pCurrentTask && !m_pCommittingTask && m_queue.empty(); }

private:
    // Takes the head of the queue and starts it; a failed start deletes it again.
    void StartNextTask();
    void DoCancel();
    void CheckPowerOff();
    // Announces an ended task (finished or failed) to the views and deletes it.
    void AnnounceEnded(std::unique_ptr<ITask> ended);
    // The committing task announced once its commit is done (waiting for it when `wait`).
    void CheckCommittingTask(bool wait);

    DeviceList m_devices;
    bool m_bPowerOff = false;
    int m_nBusy = 0;
    bool m_bCancelPending = false;
    std::deque<std::unique_ptr<ITask>> m_queue;
    std::unique_ptr<ITask> m_pCurrentTask;
    // The task before the current one, whose run has ended and whose outputs are being synced to
    // the disc and renamed beside the current one; announced when that is done.
    std::unique_ptr<ITask> m_pCommittingTask;
    std::vector<IDocumentView*> m_views;
};

// Asks the system to power off (never forced: programs with unsaved work may object).
void ShutdownComputer();
