// A view of the document: receives every notification after the devices and their pages.
#pragma once

#include "core/Types.h"

class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    virtual void OnAppNotify(UINT code, LPARAM param) = 0;
};
