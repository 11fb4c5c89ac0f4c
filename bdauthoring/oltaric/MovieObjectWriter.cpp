// CMovieObjectWriter: header and the MovieObjects() block, commands copied byte for byte.
#include "MovieObjectWriter.h"

#include "DatabaseBuffer.h"

#include <cstdio>

namespace oltaric {

std::uint32_t CMovieObjectWriter::Write(std::span<std::uint8_t> buffer) {
    bits::BitWriter w(4096);
    w.Text("MOBJ");
    w.Text("0100");
    w.U32(0); // ExtensionData_start_address
    w.Fill(28);
    WriteMovieObjects(w);
    return CopyToBuffer(w, buffer);
}

std::size_t CMovieObjectWriter::WriteMovieObjects(bits::BitWriter& w) {
    std::size_t start = w.Size();
    std::size_t lengthAt = w.Reserve(4);
    w.U32(0);
    int count = std::min<int>(m_MovieObjectCount, kMaxMovieObjects);
    w.U16(std::uint16_t(count));
    for (int i = 0; i < count; ++i) {
        const AuthoringMovieObject* m = m_pMovieObject[i];
        if (!m) {
            w.U32(0);
            continue;
        }
        w.PutBit(m->Resume_Intention_Flag & 1u);
        w.PutBit(m->Menu_Call_Mask & 1u);
        w.PutBit(m->Title_Search_Mask & 1u);
        w.PutZeros(5);
        w.U8(0);
        int commands = std::min<int>(m->Command_Count, kMaxMovieObjectCommands);
        w.U16(std::uint16_t(commands));
        for (int k = 0; k < commands; ++k) {
            const std::uint8_t* b = m->Command[k].bytes;
            w.Bytes(b, 12);
            char line[96];
            std::snprintf(line, sizeof line,
                          "\tCommand - %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x\r\n", b[0], b[1],
                          b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]);
            Log(line);
        }
    }
    w.PatchLengthFollowing(lengthAt, 4);
    return w.Size() - start;
}

} // namespace oltaric
