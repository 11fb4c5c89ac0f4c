// CSoundFileWriter: the header, the sound index and the samples (byte-swapped to big-endian),
// laid out in memory and written once.
#include "SoundFileWriter.h"

#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace oltaric {

namespace {

constexpr std::size_t kHeadBytes = 2048;

} // namespace

bool ParseWavHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, WavSound& s) {
    bits::BitReader r(head);
    if (head.size() < 12 || r.Text(4) != "RIFF")
        return false;
    r.Skip(4);
    if (r.Text(4) != "WAVE")
        return false;
    bool haveFmt = false;
    while (r.ok() && r.Remaining() >= 8) {
        std::size_t at = r.Position();
        std::string id = r.Text(4);
        std::uint32_t size = r.LE32();
        std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || head.size() - body < 16)
                return false;
            r.LE16(); // format tag
            unsigned channels = r.LE16();
            std::uint32_t rate = r.LE32();
            r.Skip(6);
            unsigned bitsPerSample = r.LE16();
            if (channels != 1 && channels != 2)
                return false;
            if (rate != 48000 || bitsPerSample != 16)
                return false;
            s.channels = channels;
            s.channelCode = channels == 1 ? 1 : 3;
            s.rateCode = 1;
            s.bitsCode = 1;
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt || body > fileSize)
                return false;
            std::uint64_t length = std::min<std::uint64_t>(size, fileSize - body);
            length -= length % (2 * s.channels);
            s.dataOffset = body;
            s.dataLength = std::uint32_t(std::min<std::uint64_t>(length, 0xFFFFFFF0u));
            return true;
        }
        std::uint64_t next = std::uint64_t(body) + size + (size & 1);
        if (next > head.size())
            return false;
        r.Seek(std::size_t(next));
    }
    return false;
}

std::string CSoundFileWriter::SoundFilePath(const std::string& folder) {
    return folder + "/BDMV/AUXDATA/sound.bdmv";
}

int CSoundFileWriter::Write(const AuthoringJob& job) {
    struct Sound {
        std::string path;
        WavSound wav;
    };
    std::vector<Sound> sounds;
    for (int slot = 0; slot < kMaxButtonSounds; ++slot) {
        std::string path(job.Button_Sound_File[slot], strnlen(job.Button_Sound_File[slot], kPathSize));
        if (path.empty())
            continue;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::error_code ec;
        std::uint64_t size = std::filesystem::file_size(path, ec);
        std::vector<std::uint8_t> head(kHeadBytes);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        head.resize(std::size_t(in.gcount()));
        Sound s{path, {}};
        if (ec || !ParseWavHeader(head, size, s.wav)) {
            PostStatus(kButtonSoundBadWav);
            return -1;
        }
        sounds.push_back(s);
    }
    if (sounds.empty()) {
        PostStatus(kButtonSoundNotFound);
        return -1;
    }

    bits::BitWriter w;
    w.Text("BCLK", 4);
    w.Text("0200", 4);
    std::size_t dataStartAt = w.Reserve(4);
    w.U32(0); // ExtensionData_start_address
    w.Fill(24);
    std::size_t indexAt = w.Reserve(4);
    w.U8(0);
    w.U8(std::uint8_t(sounds.size()));
    std::uint32_t start = 0;
    for (const Sound& s : sounds) {
        w.U8(std::uint8_t(s.wav.channelCode << 4 | s.wav.rateCode));
        w.U8(std::uint8_t(s.wav.bitsCode << 6));
        w.U32(start);
        w.U32(s.wav.dataLength);
        start += s.wav.dataLength;
    }
    w.PatchLengthFollowing(indexAt, 4);
    w.Patch(dataStartAt, w.Size(), 4);

    std::vector<std::uint8_t> file = w.Take();
    for (const Sound& s : sounds) {
        std::ifstream in(s.path, std::ios::binary);
        in.seekg(std::streamoff(s.wav.dataOffset));
        std::size_t at = file.size();
        file.resize(at + s.wav.dataLength);
        in.read(reinterpret_cast<char*>(file.data() + at), std::streamsize(s.wav.dataLength));
        if (std::size_t(in.gcount()) != s.wav.dataLength) {
            PostStatus(kButtonSoundBadWav);
            return -1;
        }
        for (std::size_t k = at; k + 1 < file.size(); k += 2)
            std::swap(file[k], file[k + 1]);
    }

    std::string out = SoundFilePath(job.BDFolder);
    std::FILE* f = std::fopen(out.c_str(), "wb");
    bool ok = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(out.c_str());
        Log("\t[WARNING] Cannot write the button sound file\r\n");
        return -1;
    }
    return 0;
}

} // namespace oltaric
