// UdfDisc: the files of a UDF disc read directly from an image file or an optical device through
// libudfread, without mounting it. Names are matched without regard to ASCII case.
//
// Threads: libudfread's handle is not safe for concurrent use; one mutex per disc (shared with
// every file opened from it, which keeps the disc alive) serialises all calls into it.
#pragma once

#include "discfiles/DiscFiles.h"

namespace discfiles {

struct UdfState;

class UdfDisc : public IDiscFileSystem {
public:
    // Null when the image or device holds no readable UDF file system.
    static std::unique_ptr<UdfDisc> Create(const std::string& id, const std::string& imagePath);
    ~UdfDisc() override;

    const std::string& Id() const override { return id_; }
    std::string Label() const override;
    bool Exists(std::string_view path) override;
    std::vector<DirEntry> List(std::string_view folder) override;
    std::unique_ptr<IDiscFile> Open(std::string_view path) override;

private:
    UdfDisc(std::string id, std::shared_ptr<UdfState> state);

    std::string id_;
    std::shared_ptr<UdfState> state_;
};

} // namespace discfiles
