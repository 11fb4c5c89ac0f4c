// EntryPointBuffers: collection of entry points and the coarse table of the EP map.
#include "ClipRecords.h"

namespace oltaric {

EntryPointBuffers::EntryPointBuffers()
    : CoarseFineRef(MAX_EP_COARSE), CoarsePts(MAX_EP_COARSE), FinePts(MAX_EP_FINE), CoarseSpn(MAX_EP_COARSE),
      FineSpn(MAX_EP_FINE), FineIEnd(MAX_EP_FINE), EntryPts(MAX_EP_FINE), EntrySpn(MAX_EP_FINE) {}

EntryPointBuffers* FreshEntryPoints(EntryPointBuffers* given, std::unique_ptr<EntryPointBuffers>& own) {
    EntryPointBuffers* ep = given;
    if (!ep) {
        own = std::make_unique<EntryPointBuffers>();
        ep = own.get();
    }
    ep->EntryCount = 0;
    ep->CoarseCount = 0;
    return ep;
}

void EntryPointBuffers::AddEntry(std::uint32_t pts, std::uint32_t spn, std::uint8_t iEnd) {
    if (EntryCount >= MAX_EP_FINE)
        return;
    EntryPts[EntryCount] = pts;
    EntrySpn[EntryCount] = spn;
    FinePts[EntryCount] = (pts >> 9) & 0x7FF;
    FineSpn[EntryCount] = spn & 0x1FFFF;
    FineIEnd[EntryCount] = std::uint8_t(iEnd & 7);
    ++EntryCount;
}

void EntryPointBuffers::BuildCoarseTable() {
    CoarseCount = 0;
    if (EntryCount == 0)
        return;
    CoarseFineRef[0] = 0;
    CoarsePts[0] = EntryPts[0] >> 19;
    CoarseSpn[0] = EntrySpn[0];
    CoarseCount = 1;
    for (std::uint32_t j = 1; j < EntryCount && CoarseCount < MAX_EP_COARSE; ++j) {
        std::uint32_t c = EntryPts[j] >> 19;
        std::uint32_t last = CoarseCount - 1u;
        bool ptsGrew = c > CoarsePts[last];
        bool spnUpperChanged = (EntrySpn[j] >> 17) != (CoarseSpn[last] >> 17);
        if (ptsGrew || spnUpperChanged) {
            CoarseFineRef[CoarseCount] = j;
            CoarsePts[CoarseCount] = c;
            CoarseSpn[CoarseCount] = EntrySpn[j];
            ++CoarseCount;
        }
    }
}

} // namespace oltaric
