// Send-to run.
#include "SendToRun.h"

#include "devices/StandardDevices.h"
#include "engine/StringTable.h"
#include "engine/UserInterface.h"

#include <filesystem>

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
    auto doc = CreateQuenlixDoc();
    if (!doc->SendTo(deviceName, ExistingFiles(files))) {
        UI().MessageBox(FormatText(LoadStringText(280), {deviceName}), MessageIcon::None);
        return 1;
    }
    return 0;
}
