// CImageObj: path in the archive; picture loading with the fallback beside the archive's file.
#include "ImageObj.h"

#include "KelvoryDoc.h"
#include "core/Text.h"

IMPLEMENT_SERIAL(CImageObj, CBaseObject, VERSIONABLE_SCHEMA | 1)

CImageObj::CImageObj(LONG left, LONG top, LONG right, LONG bottom, const std::u16string& path,
                     IPictureLoader* loader, const std::string& folder) {
    m_nKind = kelvory::OBJECT_IMAGE;
    m_rect = {left, top, right, bottom};
    SetPath(path, loader, folder);
}

void CImageObj::Serialize(CArchive& ar) {
    CBaseObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_strPath);
        return;
    }
    std::u16string path = ar.ReadString();
    auto* doc = dynamic_cast<CKelvoryDoc*>(ar.m_pDocument);
    SetPath(path, doc ? doc->GetPictureLoader() : nullptr, ar.GetFolder());
}

void CImageObj::SetPath(const std::u16string& path, IPictureLoader* loader, const std::string& folder) {
    m_strPath = path;
    if (path.empty() || !loader)
        return;
    m_picture.reset();
    // A relative path names a file beside the archive's file; with no folder it names nothing
    // (the process's current folder is never used).
    std::string stored = core::Utf16ToUtf8(path);
    if (stored.front() == '/')
        m_picture = loader->Load(stored);
    else if (!folder.empty())
        m_picture = loader->Load(folder + "/" + stored);
    if (m_picture || folder.empty())
        return;
    std::size_t cut = path.find_last_of(u"/\\");
    std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    if (name.empty() || name == u"." || name == u".." || name == path)
        return;
    std::string candidate = folder + "/" + core::Utf16ToUtf8(name);
    m_picture = loader->Load(candidate);
    if (m_picture)
        m_strPath = core::Utf8ToUtf16(candidate);
}
