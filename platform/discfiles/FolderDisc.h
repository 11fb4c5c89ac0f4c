// FolderDisc: the files of a disc that is a folder of the file system (a mounted disc or a copy),
// with every path component matched without regard to ASCII case.
#pragma once

#include "discfiles/DiscFiles.h"

#include <optional>

namespace discfiles {

class FolderDisc : public IDiscFileSystem {
public:
    // `id` is what Id() reports; `root` is the folder that holds VIDEO_TS.
    FolderDisc(std::string id, std::string root, std::string label = {});

    const std::string& Id() const override { return id_; }
    std::string Label() const override { return label_; }
    bool Exists(std::string_view path) override;
    std::vector<DirEntry> List(std::string_view folder) override;
    std::unique_ptr<IDiscFile> Open(std::string_view path) override;

    // The real file-system path of a disc path, matched component by component.
    std::optional<std::string> Locate(std::string_view path) const;

private:
    std::string id_;
    std::string root_;
    std::string label_;
};

} // namespace discfiles
