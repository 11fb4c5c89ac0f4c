// CIndexWriter: lays out index.bdmv (version "0200") from an IndexTable into a caller's
// zero-filled buffer and returns its length. Posts 1047 when it adds the extension data block.
//
// Threads: the job's worker thread; the table is borrowed.
#pragma once

#include "IndexTable.h"
#include "Worker.h"

#include <span>

namespace bits {
class BitWriter;
}

namespace oltaric {

class CIndexWriter : public CWorker {
public:
    const IndexTable* m_pTable = nullptr;

    // The file length (0 when the table is missing or the file does not fit).
    std::uint32_t Write(std::span<std::uint8_t> buffer);

private:
    std::size_t WriteAppInfo(bits::BitWriter& w);
    std::size_t WriteIndexes(bits::BitWriter& w);
    std::size_t WriteFirstPlayback(bits::BitWriter& w);
    std::size_t WriteTopMenu(bits::BitWriter& w);
    std::size_t WriteExtensionData(bits::BitWriter& w);
};

} // namespace oltaric
