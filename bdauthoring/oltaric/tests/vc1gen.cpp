// vc1gen: writes a VC-1 advanced-profile elementary stream for the tests (no VC-1 encoder is at
// hand): a sequence header and an entry point before every twelfth frame, frame headers with
// their picture types (PTYPE, or FCM and FPTYPE for field pairs with a field start code) and
// filler payload without start-code emulation. Decoding order I P B B P B B ...
//   vc1gen progressive|fields NUM DEN FRAMES OUT
#include "bits/BitWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void StartCode(bits::BitWriter& w, std::uint8_t code) {
    w.Align(1);
    w.U32(0x00000100u | code);
}

void Trailing(bits::BitWriter& w) {
    w.PutBit(1);
    w.Align(1);
}

void Filler(bits::BitWriter& w, std::size_t bytes, unsigned seed) {
    for (std::size_t i = 0; i < bytes; ++i)
        w.U8(std::uint8_t(0x40 + ((i * 7 + seed) % 0x80)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return 2;
    bool fields = std::strcmp(argv[1], "fields") == 0;
    unsigned num = unsigned(std::atoi(argv[2])), den = unsigned(std::atoi(argv[3]));
    int frames = std::atoi(argv[4]);
    int nr = 0;
    unsigned fps = (num + den / 2) / den;
    nr = fps == 24 ? 1 : fps == 25 ? 2 : fps == 30 ? 3 : fps == 50 ? 4 : fps == 60 ? 5 : 1;
    int dr = den == 1001 ? 2 : 1;
    bits::BitWriter w(1 << 20);
    for (int k = 0; k < frames; ++k) {
        int pos = k % 12;
        if (pos == 0) {
            StartCode(w, 0x0F);
            w.PutBits(3, 2);    // advanced profile
            w.PutBits(3, 3);    // level
            w.PutBits(1, 2);    // 4:2:0
            w.PutBits(7, 3);
            w.PutBits(31, 5);
            w.PutBit(0);
            w.PutBits(959, 12); // 1920
            w.PutBits(539, 12); // 1080
            w.PutBit(0);        // PULLDOWN
            w.PutBit(fields ? 1 : 0);
            w.PutBit(0);        // TFCNTRFLAG
            w.PutBit(0);
            w.PutBit(1);        // reserved
            w.PutBit(0);        // PSF
            w.PutBit(1);        // DISPLAY_EXT
            w.PutBits(1919, 14);
            w.PutBits(1079, 14);
            w.PutBit(1);        // ASPECT_RATIO_FLAG
            w.PutBits(1, 4);    // square pixels
            w.PutBit(1);        // FRAMERATE_FLAG
            w.PutBit(0);        // FRAMERATEIND
            w.PutBits(unsigned(nr), 8);
            w.PutBits(unsigned(dr), 4);
            w.PutBit(0);        // COLOR_FORMAT_FLAG
            w.PutBit(0);        // HRD_PARAM_FLAG
            Trailing(w);
            StartCode(w, 0x0E);
            w.PutBit(0);        // BROKEN_LINK
            w.PutBit(1);        // CLOSED_ENTRY
            w.PutBits(0, 5);    // PANSCAN, REFDIST, LOOPFILTER, FASTUVMC, EXTENDED_MV
            w.PutBits(0, 2);    // DQUANT
            w.PutBits(0, 2);    // VSTRANSFORM, OVERLAP
            w.PutBits(0, 2);    // QUANTIZER
            w.PutBit(0);        // CODED_SIZE_FLAG
            Trailing(w);
        }
        // decoding order I P B B P B B ...: type 0 I, 1 P, 2 B
        int type = pos == 0 ? 0 : (pos % 3 == 1) ? 1 : 2;
        StartCode(w, 0x0D);
        if (fields) {
            w.PutBits(3, 2); // FCM field-interlaced
            w.PutBits(type == 0 ? 0 : type == 1 ? 3 : 4, 3);
        } else {
            if (type == 0)
                w.PutBits(6, 3);
            else if (type == 1)
                w.PutBits(0, 1);
            else
                w.PutBits(2, 2);
        }
        w.PutBits(0x15, 5);
        Trailing(w);
        std::size_t size = type == 0 ? 3000 : type == 1 ? 700 : 180 + std::size_t(k % 7);
        Filler(w, fields ? size / 2 : size, unsigned(k));
        if (fields) {
            StartCode(w, 0x0C);
            w.PutBits(0x2A, 6);
            Trailing(w);
            Filler(w, size / 2, unsigned(k + 3));
        }
    }
    StartCode(w, 0x0A);
    std::FILE* f = std::fopen(argv[5], "wb");
    if (!f)
        return 1;
    bool ok = std::fwrite(w.Data().data(), 1, w.Size(), f) == w.Size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
