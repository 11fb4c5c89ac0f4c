// 3GP - 3GPP Video files through the MP4 multiplexer.
#pragma once

#include "handlers/MPEG4TargetHandler.h"

class C3GPTargetHandler : public CMPEG4TargetHandler {
public:
    C3GPTargetHandler();

    std::string GetFileExtension() override { return "3gp"; }
    std::string GetFormatName() override { return "3GP - 3GPP Video"; }
    void GetResolutions(std::vector<Resolution>& sizes) override;
    void GetVideoBitrateRange(int& minimum, int& maximum) override;
    void GetFrameRates(std::vector<int>& rates) override;
};
