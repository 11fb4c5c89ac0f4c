// CImageObj: a picture referenced by the path of its file. Only the path is stored; the picture
// comes from the injected loader, with a fallback to the file of the same name in the folder of
// the archive being read.
#pragma once

#include "BaseObject.h"
#include "CoverKinds.h"
#include "PictureLoader.h"

#include <memory>
#include <string>

class CImageObj : public CBaseObject {
    DECLARE_SERIAL(CImageObj)
public:
    CImageObj() { m_nKind = kelvory::OBJECT_IMAGE; }
    CImageObj(LONG left, LONG top, LONG right, LONG bottom, const std::u16string& path,
              IPictureLoader* loader, const std::string& folder = {});

    std::u16string m_strPath;
    std::shared_ptr<IPicture> m_picture; // null when the file could not be loaded

    void Serialize(CArchive& ar) override;
    int ClassKind() const override { return kelvory::OBJECT_IMAGE; }

    // Stores the path and loads the picture (a relative path from `folder`). When the file cannot
    // be loaded and `folder` is set, the file name after the last "/" or "\" is tried in that
    // folder; on success the path becomes that file's. Without a loader only the path is stored.
    void SetPath(const std::u16string& path, IPictureLoader* loader, const std::string& folder);
};
