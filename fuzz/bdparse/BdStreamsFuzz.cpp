// bd_streams_fuzz: arbitrary bytes as a title's input file: classification, the verification's
// descriptions, the PAT/PMT readers, the transport- and program-stream demultiplexers and the
// source-packet importer, plus the clip-information and WAV header readers on the same bytes.
#include "ClipInfoReader.h"
#include "M2tsImporter.h"
#include "PsDemuxer.h"
#include "SoundFileWriter.h"
#include "SourcePacket.h"
#include "SourceVerifier.h"
#include "TitleClassifier.h"
#include "TsDemuxer.h"
#include "TsProgramTables.h"
#include "BDFolderTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace oltaric;

namespace {

struct Place {
    std::string folder, input;
    std::unique_ptr<AuthoringJob> job;
    Place() {
        // In memory where the system has a memory file system: the demultiplexers and the
        // importer take paths, so the input and their outputs are files, but never on a disk.
        std::string tpl = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/bdfuzz-XXXXXX";
        folder = mkdtemp(tpl.data()) ? tpl.c_str() : "/tmp";
        input = folder + "/input";
        CreateBDFolderTree(folder, false);
        job = std::make_unique<AuthoringJob>();
        std::memset(job.get(), 0, sizeof(AuthoringJob));
        std::strncpy(job->BDFolder, folder.c_str(), kPathSize - 1);
        std::strncpy(job->Title[0].Video_File, input.c_str(), kPathSize - 1);
        job->Title_Count = 1;
    }
    ~Place() {
        std::error_code ec;
        if (folder != "/tmp")
            std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Place place;
    std::span<const std::uint8_t> bytes(data, size);
    if (std::FILE* f = std::fopen(place.input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ClassifyTitleInput(place.input, "");

    CSourceVerifier verifier;
    std::string text;
    int kind = 0;
    verifier.DescribeVideo(text, bytes, kind);
    verifier.DescribeAudio(text, bytes);

    auto info = std::make_unique<ClipProgramInfo>();
    for (std::size_t unit : {std::size_t(188), std::size_t(192)})
        for (std::size_t at = 0; at + unit <= size; at += unit) {
            auto packet = bytes.subspan(at, unit);
            ParsePatPacket(packet, *info);
            for (std::uint8_t k = 0; k < kMaxPrograms; ++k)
                ParsePmtPacket(packet, *info, k);
            TsProgramPids pids;
            ParsePmtStreams(packet, 0x100, 0x02, pids);
            ParsePatProgramPid(packet);
        }

    bool audio = false;
    CTsDemuxer ts;
    ts.Run(place.input, place.folder, 0x02, audio);
    ts.Run(place.input, place.folder, 0x1B, audio);
    CPsDemuxer ps;
    ps.Run(place.input, place.folder, audio);
    CM2tsImporter importer;
    std::memset(info.get(), 0, sizeof(ClipProgramInfo));
    std::uint32_t firstPts = 0;
    importer.Import(0, *place.job, *info, firstPts);

    auto record = std::make_unique<ClipInfoRecord>();
    ParseClipInfo(bytes, *record);
    WavSound sound;
    ParseWavHeader(bytes, size, sound);
    return 0;
}
