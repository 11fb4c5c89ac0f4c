// What the engine needs of a device's page: the windows derive their dialog pages from it.
#pragma once

#include "core/Types.h"

#include <string>
#include <vector>

class CDevicePage {
public:
    virtual ~CDevicePage() = default;
    // Whether the page's window exists (only then does it receive notifications).
    virtual bool HasWindow() const = 0;
    virtual UINT GetDialogID() const = 0;
    virtual void OnAppNotify(UINT /*code*/, LPARAM /*param*/) {}
    // The files the user selected on the page, in list order (base: none).
    virtual void GetSelectedFiles(std::vector<std::string>& /*files*/) {}
    virtual void ClearSelection() {}
};
