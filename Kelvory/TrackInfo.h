// CTrackInfo: one track of the disc: title, artist and play time (free text).
#pragma once

#include "archive/Archive.h"

#include <string>

class CTrackInfo : public CObject {
    DECLARE_SERIAL(CTrackInfo)
public:
    CTrackInfo() = default;
    CTrackInfo(std::u16string title, std::u16string artist, std::u16string playTime)
        : m_strTitle(std::move(title)), m_strArtist(std::move(artist)), m_strPlayTime(std::move(playTime)) {}

    std::u16string m_strTitle;
    std::u16string m_strArtist;
    std::u16string m_strPlayTime;

    void Serialize(CArchive& ar) override;
};
