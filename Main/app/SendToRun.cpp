// Send-to run.
#include "SendToRun.h"

#include "devices/StandardDevices.h"
#include "engine/CancelSignals.h"
#include "engine/DocumentView.h"
#include "engine/Notifications.h"
#include "engine/PartialOutput.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"
#include "engine/UserInterface.h"

#include <cstdio>
#include <filesystem>

namespace {

// What became of the queued files: how many finished, and the detail line of each failure.
class SendToOutcome : public IDocumentView {
public:
    void OnAppNotify(UINT code, LPARAM param) override {
        if (code == NOTIFY_TASK_FINISHED) {
            ++finished;
        } else if (code == NOTIFY_TASK_FAILED) {
            auto* task = dynamic_cast<CTranscodeTask*>(reinterpret_cast<ITask*>(param));
            failures.push_back(task && !task->GetFailureDetail().empty()
                                   ? task->GetFailureDetail()
                                   : reinterpret_cast<ITask*>(param)->GetDisplayName());
        }
    }
    std::size_t finished = 0;
    std::vector<std::string> failures;
};

} // namespace

std::vector<std::string> ExistingFiles(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files) {
        std::error_code ec;
        if (!f.empty() && std::filesystem::exists(f, ec))
            out.push_back(std::filesystem::absolute(f, ec).string());
    }
    return out;
}

int RunSendTo(const std::string& deviceName, const std::vector<std::string>& files) {
    InstallCancelSignals();
    auto doc = CreateQuenlixDoc();
    RemoveStalePartialOutputs(*doc);
    SendToOutcome outcome;
    doc->AddView(&outcome);
    const std::vector<std::string> existing = ExistingFiles(files);
    const bool sent = doc->SendTo(deviceName, existing);
    doc->RemoveView(&outcome);
    if (!sent) {
        UI().MessageBox(FormatText(LoadStringText(280), {deviceName}), MessageIcon::None);
        return 1;
    }
    if (const int code = CancelSignalExitCode())
        return code;
    if (outcome.failures.empty() && outcome.finished == existing.size())
        return 0;
    // The task list has closed with its error box: the failures stay up until acknowledged.
    std::string text = LoadStringText(219);
    for (const std::string& line : outcome.failures) {
        std::fprintf(stderr, "%s\n", line.c_str());
        text += "\n" + line;
    }
    std::fflush(stderr);
    UI().MessageBox(text, MessageIcon::Error);
    return 1;
}
