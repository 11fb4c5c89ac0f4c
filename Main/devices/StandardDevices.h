// The document's fixed device list, in its order, and a document made with it.
#pragma once

#include "engine/QuenlixDoc.h"

#include <memory>

void MakeStandardDevices(CQuenlixDoc& doc, DeviceList& devices);
std::unique_ptr<CQuenlixDoc> CreateQuenlixDoc();
