// Delete, play and edit commands of the media list.
#include "medialist/MediaCommands.h"

#include "system/Process.h"

#include <unistd.h>

namespace medialist {

int DeleteMediaFiles(MediaListModel& model, const std::vector<int>& rows, std::vector<std::string>* failed) {
    std::vector<std::string> paths;
    for (int i : rows) {
        if (i < 0 || i >= int(model.Rows().size()))
            continue;
        const MediaRow& row = model.Rows()[std::size_t(i)];
        if ((row.kind == MEDIAROW_VIDEO || row.kind == MEDIAROW_AUDIO) && !row.path.empty())
            paths.push_back(row.path);
    }
    int deleted = 0;
    for (const std::string& path : paths) {
        if (unlink(path.c_str()) == 0)
            ++deleted;
        else if (failed)
            failed->push_back(path);
    }
    if (!model.ItemMode())
        model.Refresh();
    return deleted;
}

HRESULT OpenWithCompanion(const std::string& program, const std::string& path) {
    if (path.empty())
        return E_INVALIDARG;
    pid_t pid = 0;
    const HRESULT hr = sys::StartSibling(program, {path}, pid);
    if (SUCCEEDED(hr))
        sys::DetachProcess(pid);
    return hr;
}

} // namespace medialist
