// CClipInfoWriter: lays out one clip information file (.clpi, version "0200") from a
// ClipInfoRecord and the EP arrays, in a caller's buffer of kClipInfoBufferSize bytes. The
// builder writes the result to BDMV/CLIPINF and BDMV/BACKUP/CLIPINF.
//
// Threads: the job's worker thread; the record and arrays are borrowed from the builder.
#pragma once

#include "ClipRecords.h"
#include "Worker.h"

#include <span>

namespace bits {
class BitWriter;
}

namespace oltaric {

class CClipInfoWriter : public CWorker {
public:
    const ClipInfoRecord* m_pRecord = nullptr;
    std::uint32_t m_EntryCount = 0;
    std::uint16_t m_CoarseCount = 0;
    const std::uint32_t* m_pCoarseFineRef = nullptr;
    const std::uint32_t* m_pFinePts = nullptr;
    const std::uint32_t* m_pCoarsePts = nullptr;
    const std::uint32_t* m_pFineSpn = nullptr;
    const std::uint32_t* m_pCoarseSpn = nullptr;
    const std::uint8_t* m_pFineIEnd = nullptr;

    // Takes the six arrays and the counters from the builder's buffers.
    void SetEntryPoints(const EntryPointBuffers& ep);

    // The file length, or 0 when the record is missing or the file does not fit the buffer.
    std::uint32_t Write(std::span<std::uint8_t> buffer);

private:
    std::size_t WriteClipInfo(bits::BitWriter& w);
    std::size_t WriteSequenceInfo(bits::BitWriter& w);
    std::size_t WriteProgramInfo(bits::BitWriter& w);
    std::size_t WriteCpi(bits::BitWriter& w);
    void WriteEpMap(bits::BitWriter& w);
    void WriteEpEntries(bits::BitWriter& w);
};

} // namespace oltaric
