// The document: devices, queue, notifications and power-off.
#include "engine/QuenlixDoc.h"

#include "engine/BaseDevice.h"
#include "engine/CancelSignals.h"
#include "engine/DeviceIds.h"
#include "engine/DevicePage.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/StringTable.h"
#include "engine/TargetDevice.h"
#include "engine/UserInterface.h"

#include "system/ExecutionState.h"

#include <algorithm>

CQuenlixDoc::CQuenlixDoc(const DeviceFactory& makeDevices) {
    if (makeDevices)
        makeDevices(*this, m_devices);
}

CQuenlixDoc::~CQuenlixDoc() {
    // The running graph uses the devices' handlers: stop it before they go.
    if (m_pCurrentTask) {
        m_pCurrentTask->Stop();
        m_pCurrentTask.reset();
    }
    if (m_pCommittingTask) {
        m_pCommittingTask->Stop();
        m_pCommittingTask.reset();
    }
    m_queue.clear();
    m_devices.clear();
}

CBaseDevice* CQuenlixDoc::FindDeviceByGuid(const GUID& id) const {
    for (const auto& d : m_devices)
        if (d->GetGuid() == id)
            return d.get();
    return nullptr;
}

CBaseDevice* CQuenlixDoc::FindDeviceByName(const std::string& name, int direction) const {
    for (const auto& d : m_devices)
        if (d->GetName() == name && d->GetDirection() == direction)
            return d.get();
    return nullptr;
}

void CQuenlixDoc::AddTasks(CSourceDevice* source, const std::vector<std::string>* files,
                           CTargetDevice* target) {
    if (!source)
        return;
    TaskList tasks;
    source->CreateTasks(tasks, target, files);
    QueueTasks(std::move(tasks));
}

void CQuenlixDoc::QueueTasks(TaskList tasks) {
    while (!tasks.empty()) {
        m_queue.push_front(std::move(tasks.front()));
        tasks.pop_front();
    }
}

void CQuenlixDoc::StartNextTask() {
    if (m_queue.empty())
        return;
    m_pCurrentTask = std::move(m_queue.front());
    m_queue.pop_front();
    m_pCurrentTask->AllowCommitBeside();
    if (!m_pCurrentTask->Start()) {
        std::unique_ptr<ITask> failed = std::move(m_pCurrentTask);
        Notify(NOTIFY_TASK_FAILED, reinterpret_cast<LPARAM>(failed.get()));
    }
}

void CQuenlixDoc::AnnounceEnded(std::unique_ptr<ITask> ended) {
    Notify(ended->HasFailed() ? NOTIFY_TASK_FAILED : NOTIFY_TASK_FINISHED, reinterpret_cast<LPARAM>(ended.get()));
}

void CQuenlixDoc::CheckCommittingTask(bool wait) {
    if (!m_pCommittingTask)
        return;
    while (m_pCommittingTask->Poll()) {
        if (!wait)
            return;
        m_pCommittingTask->WaitForEnd(std::chrono::milliseconds(100));
    }
    AnnounceEnded(std::move(m_pCommittingTask));
}

void CQuenlixDoc::ProcessQueue(bool& idle, std::string& statusText, float& progress) {
    if (m_nBusy)
        return;
    m_nBusy = 1;
    struct Step {
        CQuenlixDoc& doc;
        ~Step() {
            doc.CheckPowerOff();
            doc.m_nBusy = 0;
        }
    } step{*this};

    RunPostedUserInterfaceCalls(); // reports of background work, for the headless interfaces

    if (CancelSignalReceived()) {
        // Interrupted or terminated: cancel as the Cancel button does, and nothing more starts.
        m_queue.clear();
        m_bCancelPending = false;
        if (m_pCurrentTask) {
            m_pCurrentTask->Stop();
            m_pCurrentTask.reset();
            Notify(NOTIFY_TASK_CANCELLED, 0);
        }
        // A transfer that had already ended still gets its files under their final names.
        CheckCommittingTask(true);
        idle = true;
        statusText.clear();
        progress = 0;
        return;
    }
    if (m_bCancelPending) {
        m_bCancelPending = false;
        DoCancel();
    }
    CheckCommittingTask(false);
    if (!m_pCurrentTask) {
        if (m_queue.empty()) {
            if (m_pCommittingTask) {
                // The last task's files are still being committed.
                idle = false;
                statusText = FormatText(LoadStringText(218), {"1", m_pCommittingTask->GetDisplayName()});
                progress = 1;
                return;
            }
            idle = true;
            statusText.clear();
            progress = 0;
            return;
        }
        StartNextTask();
        if (!m_pCurrentTask)
            return;
    }
    idle = false;
    statusText = FormatText(LoadStringText(218),
                            {std::to_string(m_queue.size() + 1), m_pCurrentTask->GetDisplayName()});
    progress = m_pCurrentTask->GetProgress();
    if (m_pCurrentTask->Poll()) {
        // Only its commit is left: it goes on beside the next task (one commit at a time).
        if (m_pCurrentTask->IsCommitting() && !m_pCommittingTask) {
            m_pCommittingTask = std::move(m_pCurrentTask);
            StartNextTask();
        }
        return;
    }
    AnnounceEnded(std::move(m_pCurrentTask));
    // A cancel asked for during the broadcast concerned the task that just ended.
    m_bCancelPending = false;
    StartNextTask();
}

void CQuenlixDoc::WaitForNextStep(std::chrono::milliseconds period) {
    // Without a running task the next step has something to do at once: start the head of the
    // queue, or report the queue idle.
    if (m_pCurrentTask)
        m_pCurrentTask->WaitForEnd(period);
    else if (m_pCommittingTask)
        m_pCommittingTask->WaitForEnd(period);
}

void CQuenlixDoc::CancelCurrentTask() {
    if (m_nBusy) {
        // A step is running (its Start or a receiver shows a box): the next step cancels.
        if (m_pCurrentTask || !m_queue.empty())
            m_bCancelPending = true;
        return;
    }
    m_nBusy = 1;
    DoCancel();
    CheckPowerOff();
    m_nBusy = 0;
}

void CQuenlixDoc::DoCancel() {
    if (!m_pCurrentTask)
        return;
    m_pCurrentTask->Stop();
    m_pCurrentTask.reset();
    Notify(NOTIFY_TASK_CANCELLED, 0);
    StartNextTask();
}

void CQuenlixDoc::CheckPowerOff() {
    if (m_bPowerOff && !m_pCurrentTask && !m_pCommittingTask && m_queue.empty()) {
        for (const auto& d : m_devices)
            if (d->HasBackgroundWork())
                return; // asked again at the next queue step
        m_bPowerOff = false;
        ShutdownComputer();
    }
}

bool CQuenlixDoc::SendTo(const std::string& deviceName, const std::vector<std::string>& files) {
    auto* source = dynamic_cast<CSourceDevice*>(FindDeviceByGuid(DEVICEID_COMPUTER_SOURCE));
    auto* target = dynamic_cast<CTargetDevice*>(FindDeviceByName(deviceName, DEVICE_TARGET));
    // A device that cannot take part now (one not built yet) cannot receive the files either.
    if (!source || !target || !target->IsAvailable())
        return false;
    AddTasks(source, &files, target);
    UI().RunTaskList(*this, true);
    return true;
}

void CQuenlixDoc::Notify(UINT code, LPARAM param) {
    for (const auto& d : m_devices) {
        d->OnAppNotify(code, param);
        if (CDevicePage* page = d->GetPage(); page && page->HasWindow())
            page->OnAppNotify(code, param);
    }
    // A view may remove itself while it is notified.
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* v : views)
        if (std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnAppNotify(code, param);
    OnAppNotify(code, param);
}

void CQuenlixDoc::AddView(IDocumentView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CQuenlixDoc::RemoveView(IDocumentView* view) {
    std::erase(m_views, view);
}

void ShutdownComputer() {
    ExitWindowsEx(EWX_POWEROFF, 0);
}

std::vector<ITask*> CQuenlixDoc::QueuedTasks() const {
    std::vector<ITask*> tasks;
    for (const auto& t : m_queue)
        tasks.push_back(t.get());
    return tasks;
}

bool CQuenlixDoc::RemoveQueuedTask(const ITask* task) {
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->get() == task) {
            m_queue.erase(it);
            return true;
        }
    }
    return false;
}
