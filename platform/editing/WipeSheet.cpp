// wipe-sheet OUT.ppm: the contact sheet of the 100 transition choices at p = 0.5 (the fade, then
// every offered wipe code in ascending order, ten to a row), the earlier clip red and the later
// one blue, as the transition chooser and the render engine draw them. scripts/make-wipes-sheet
// turns it into docs/wipes.png.
#include "editing/WipeMask.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: wipe-sheet SALIDA.ppm\n");
        return 2;
    }
    constexpr int kCell = 96, kCellH = 72, kGap = 4, kColumns = 10;
    std::vector<int> codes{0};
    for (int c : editing::OfferedWipeCodes())
        codes.push_back(c);
    const int rows = int((codes.size() + kColumns - 1) / kColumns);
    const int width = kColumns * (kCell + kGap) + kGap, height = rows * (kCellH + kGap) + kGap;
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3, 200);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto mask = editing::WipeMask(codes[i], kCell, kCellH, 0.5);
        const int x0 = kGap + int(i % kColumns) * (kCell + kGap), y0 = kGap + int(i / kColumns) * (kCellH + kGap);
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCell; ++x) {
                const double w = mask[std::size_t(y * kCell + x)] / 255.0;
                unsigned char* p = &rgb[(std::size_t(y0 + y) * std::size_t(width) + std::size_t(x0 + x)) * 3];
                p[0] = static_cast<unsigned char>(200 * (1 - w) + 40 * w);
                p[1] = static_cast<unsigned char>(40 * (1 - w) + 90 * w);
                p[2] = static_cast<unsigned char>(40 * (1 - w) + 220 * w);
            }
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "wipe-sheet: no se puede escribir %s\n", argv[1]);
        return 1;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
