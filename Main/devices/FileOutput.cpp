// Output of one handler into a folder.
#include "devices/FileOutput.h"

#include "engine/GraphHelpers.h"
#include "engine/OutputName.h"
#include "engine/TranscodeTask.h"

#include "handlers/TargetHandler.h"

HRESULT PrepareFileOutput(CTargetHandler* handler, const std::string& folder, CTranscodeTask* task) {
    if (!handler || !task || folder.empty())
        return E_FAIL;
    const std::string path =
        MakeOutputFileName(folder, handler->GetFileExtension(), MakeSafeFileName(task->GetName()),
                           [handler](const std::string& p) { return handler->GetOutputFiles(p); });
    task->SetOutputPath(path);
    task->SetOutputFiles(handler->GetOutputFiles(path));
    IGraphBuilder* graph = task->GetGraph();
    if (!graph)
        return E_FAIL;
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    const HRESULT hr = handler->Prepare(path, graph, &video, &audio);
    if (FAILED(hr))
        return hr;
    task->SetTargetPins(video, audio);
    return S_OK;
}

HRESULT CompleteFileOutput(CTargetHandler* handler, CTranscodeTask* task) {
    if (!handler)
        return E_FAIL;
    const HRESULT hr = handler->CompleteGraph();
    if (FAILED(hr))
        return hr;
    return InsertTimeGrabber(task);
}
