// The target side shared by the devices that write files with one handler into a folder: the
// output name in the folder, the handler's encoder inputs in the task's graph, and afterwards
// the handler's last graph step and the time grabber.
#pragma once

#include "core/HResult.h"

#include <string>

class CTargetHandler;
class CTranscodeTask;

// E_FAIL without a folder (a place with no file-system path) or without a graph.
HRESULT PrepareFileOutput(CTargetHandler* handler, const std::string& folder, CTranscodeTask* task);
HRESULT CompleteFileOutput(CTargetHandler* handler, CTranscodeTask* task);
