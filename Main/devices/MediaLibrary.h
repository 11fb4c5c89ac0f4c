// The media-library client the iPod and iPhone targets hand their finished files to: open the
// library, add one file, synchronise the connected player. The library program does not exist
// on this system, so the standard backend reports it as not installed and the files stay in
// their folder; tests install their own backend.
#pragma once

#include "core/HResult.h"

#include <functional>
#include <memory>
#include <string>

class IMediaLibrary {
public:
    virtual ~IMediaLibrary() = default;
    virtual HRESULT AddFile(const std::string& path) = 0;
    virtual HRESULT Synchronize() = 0;
};

// Makes a connection to the library; REGDB_E_CLASSNOTREG when it is not installed.
using MediaLibraryFactory = std::function<HRESULT(std::unique_ptr<IMediaLibrary>* out)>;

// nullptr restores the standard backend (not installed).
void SetMediaLibraryFactory(MediaLibraryFactory factory);
HRESULT ConnectMediaLibrary(std::unique_ptr<IMediaLibrary>* out);
