// The title rule of a title set, with stream ids taken from each title's first program chain.
#include "dvd/TitleRule.h"

#include "dvd/StreamLabels.h"

namespace dvd {

void AppendRange(std::vector<CSectorRange>& ranges, CSectorRange range) {
    if (!ranges.empty() && ranges.back().end == range.start)
        ranges.back().end = range.end;
    else
        ranges.push_back(range);
}

std::optional<std::vector<CSectorRange>> ChainRanges(const IfoProgramChain& chain) {
    std::vector<CSectorRange> out;
    for (const IfoCell& cell : chain.cellTable) {
        if (cell.IsOtherAngle())
            continue;
        if (cell.lastSector < cell.firstSector || cell.lastSector == UINT32_MAX)
            return std::nullopt;
        AppendRange(out, CSectorRange{cell.firstSector, cell.lastSector + 1});
    }
    return out;
}

namespace {

void FillStreamIds(const VtsIfo& ifo, const IfoProgramChain& chain, CTitleInfo& title) {
    for (std::size_t i = 0; i < ifo.audio.size(); ++i) {
        std::uint16_t control = chain.audioControl[i];
        title.audioStreamIds.push_back(control & 0x8000
                                           ? AudioStreamId(ifo.audio[i].Coding(), (control >> 8) & 7u)
                                           : -1);
    }
    for (std::size_t j = 0; j < ifo.subpictures.size(); ++j) {
        std::uint32_t control = chain.subpictureControl[j];
        unsigned number = ifo.IsWide() ? (control >> 16) & 0x1Fu : (control >> 24) & 0x1Fu;
        title.subtitleStreamIds.push_back(control & 0x80000000u ? SubpictureStreamId(number) : -1);
    }
}

} // namespace

std::vector<std::unique_ptr<CTitleInfo>> BuildTitles(const VtsIfo& ifo, const CTitleSetInfo* set) {
    std::vector<std::optional<std::vector<CSectorRange>>> chainRanges;
    for (const auto& chain : ifo.chains)
        chainRanges.push_back(ChainRanges(chain));

    std::vector<std::unique_ptr<CTitleInfo>> titles;
    for (std::size_t k = 0; k < ifo.titles.size(); ++k) {
        auto title = std::make_unique<CTitleInfo>(set);
        title->titleNumber = int(k + 1);
        unsigned previous = 0;
        bool first = true;
        for (const IfoChapter& ch : ifo.titles[k]) {
            if (ch.chain == 0 || ch.chain > ifo.chains.size())
                continue; // refused when the file was read
            if (ch.chain == previous)
                continue;
            previous = ch.chain;
            const auto& chain = ifo.chains[ch.chain - 1];
            if (first) {
                FillStreamIds(ifo, chain, *title);
                title->palette = chain.palette;
                first = false;
            }
            const auto& ranges = chainRanges[ch.chain - 1];
            if (!ranges)
                continue;
            for (const auto& r : *ranges)
                AppendRange(title->ranges, r);
            title->duration += chain.Seconds();
            title->durationMs += chain.Milliseconds();
        }
        if (ifo.audio.empty() || title->ranges.empty() || title->SectorCount() < kMinTitleSectors)
            continue;
        titles.push_back(std::move(title));
    }
    return titles;
}

} // namespace dvd
