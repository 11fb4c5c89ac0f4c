// CStillEncoder: one still picture (JPEG or BMP) as a one-frame MPEG-2 video sequence, Main
// profile at High level, 1920 x 1080 interlaced 4:2:0, one intra-coded frame (68 slices of 120
// macroblocks), wrapped in one PES packet with PTS and DTS ("RAW.M2V"). Slide shows and menu
// titles cut that packet into transport packets.
//
// The picture is fitted into the displayed 1920 x 1080 area (StillFrame); the 8 coded lines
// below it are black. Coding starts at the finest quantiser (quantiser_scale_code 1); when the
// coded sequence would not fit the 1,222,656-byte VBV buffer that its header declares, it is coded
// again with the next larger code. A picture that cannot be loaded is not coded at all.
//
// Threads: a worker object for one job's thread; it owns its frame and bitstream buffers (one
// picture's buffers, reused by every picture the object codes).
#pragma once

#include "StillFrame.h"
#include "Worker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oltaric {

// The clip-information aspect code (2 = 4:3, 3 = 16:9) of a title's aspect option: 2 and 3 as
// they stand, 4 (the job record's 4:3) as 2, anything else 16:9.
int StillAspectRatio(int option);

// The four GOP time-code bytes for `frames` frames at 30 (TV system 4) or 25 frames a second.
void WriteTimeCode(std::uint8_t out[4], int tvSystem, std::uint32_t frames);

class CStillEncoder : public CWorker {
public:
    static constexpr std::size_t kBitstreamBytes = 8000000;
    static constexpr std::size_t kVbvBytes = 1222656;
    static constexpr std::size_t kPesHeaderBytes = 19;

    // Set by the creator: post progress after each slice (menu titles).
    int m_nReportProgress = 0;

    // Loads the picture and codes it; `pes` receives the whole PES packet (RAW.M2V). `dts` is a
    // 90 kHz time, `tvSystem` 3 (25 Hz) or 4 (29.97 Hz), `aspectRatio` the title's option.
    // Returns 4 when coded, -1 when the picture could not be loaded (its status and 3915
    // posted), 0 when it could not be coded (3915 posted).
    int Encode(const std::string& picturePath, std::uint32_t dts, int tvSystem, int aspectRatio,
               std::uint32_t timeCodeFrames, std::vector<std::uint8_t>& pes);
    // The same written to "<outputFolder>/RAW.M2V" (written aside and renamed when complete);
    // 0 also when the file cannot be written (8800 posted with its path).
    int EncodeStill(const std::string& picturePath, std::uint32_t dts, int tvSystem, int aspectRatio,
                    std::uint32_t timeCodeFrames, const std::string& outputFolder);

    // Loads and fits the picture: 4, or -1 with its status (3907, 3905) posted.
    int LoadPicture(const std::string& picturePath);
    // Codes the loaded frame; false when no quantiser makes it fit.
    bool CodeFrame(std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t timeCodeFrames,
                   std::vector<std::uint8_t>& pes);

    // The quantiser_scale_code of the last coded frame.
    int QuantiserScaleCode() const { return quantiser_; }
    const StillFrame& Frame() const { return frame_; }

private:
    class Bits;
    // The levels of every block at quantiser_scale_code q.
    void TransformBlocks(int q);
    void WriteHeaders(Bits& w, std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t frames);
    void WritePicture(Bits& w, int quantiser);
    static void WriteDcDifferential(Bits& w, int difference, bool isChroma);
    static void WriteAcCoefficient(Bits& w, int run, int level);
    bool CodePass(int quantiser, std::uint32_t dts, int tvSystem, int aspectRatio, std::uint32_t frames,
                  std::vector<std::uint8_t>& out);

    StillFrame frame_;
    bool loaded_ = false;
    // Every block in coding order (6 blocks a macroblock): its DC level, then its quantised AC
    // coefficients in scan order.
    std::vector<std::int16_t> levels_;
    std::vector<std::uint8_t> bitstream_;
    int quantiser_ = 1;
};

} // namespace oltaric
