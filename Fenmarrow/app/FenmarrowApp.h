// CFenmarrowApp: the program's start-up. A second start hands its file to the running instance
// through the companion channel and ends; otherwise the frame opens on a new project or on the
// file of the command line.
#pragma once
#include "MainFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace fenmarrow {

class CFenmarrowApp {
public:
    // 0: go on into the event loop; else the exit status to end with now.
    int InitInstance(const std::vector<std::string>& args);
    CMainFrame* Frame() const { return frame_.get(); }
    bool HandedOver() const { return handedOver_; }

private:
    std::unique_ptr<CMainFrame> frame_;
    bool handedOver_ = false;
};

} // namespace fenmarrow
