// CTrackInfo: three strings in the archive.
#include "TrackInfo.h"

IMPLEMENT_SERIAL(CTrackInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CTrackInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_strTitle);
        ar.WriteString(m_strArtist);
        ar.WriteString(m_strPlayTime);
    } else {
        m_strTitle = ar.ReadString();
        m_strArtist = ar.ReadString();
        m_strPlayTime = ar.ReadString();
    }
}
