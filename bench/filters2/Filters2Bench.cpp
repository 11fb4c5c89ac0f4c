// bench_filters2 WORK resample|fft|vob ours|peer: one side of one piece of work, its timed section
// printed as "seconds=S" for bench/lib.sh to pair: the resampler against libsoxr at medium
// quality (close to a 63-tap windowed sinc), the Fourier transform object against FFTW with
// measured plans called directly, the VOB reader over a large title against cat of the same files
// (the title is made in WORK when missing).
#include "AudioResampler.h"
#include "FourierTransform.h"
#include "VobReader.h"

#include <fftw3.h>
#include <soxr.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
void Done(Clock::time_point start) { std::printf("seconds=%.4f\n", Seconds(start, Clock::now())); }

constexpr int kSeconds = 120, kInRate = 44100, kOutRate = 48000;
constexpr std::size_t kBlock = 4410 * 2;
constexpr int kPasses = 5;

std::vector<float> Noise() {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    std::vector<float> in(std::size_t(kInRate) * kSeconds * 2);
    for (float& v : in)
        v = u(rng);
    return in;
}

// Each side converts the same input kPasses times, each time with a new converter (its set-up
// timed as well), so that the timed section is long enough to be measured on a busy machine.
void ResampleOurs(const std::vector<float>& in) {
    auto t0 = Clock::now();
    std::size_t made = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        auto rs = core::MakeCom<CAudioResampler>();
        rs->Initialize(kInRate, kOutRate, 2, 2, 63);
        for (std::size_t at = 0; at + kBlock <= in.size(); at += kBlock) {
            SAFEARRAY* sa = SafeArrayCreateVector(VT_R4, 0, ULONG(kBlock));
            void* p = nullptr;
            SafeArrayAccessData(sa, &p);
            std::memcpy(p, in.data() + at, kBlock * sizeof(float));
            SafeArrayUnaccessData(sa);
            rs->AddBlock(sa);
            SafeArrayDestroy(sa);
            SAFEARRAY* out = nullptr;
            rs->GetProcessedBlock(&out);
            made += out->rgsabound[0].cElements;
            SafeArrayDestroy(out);
        }
    }
    Done(t0);
    std::printf("resampler: %zu floats made\n", made);
}

void ResamplePeer(const std::vector<float>& in) {
    auto t0 = Clock::now();
    std::vector<float> out(kBlock * 2);
    std::size_t made = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        soxr_quality_spec_t q = soxr_quality_spec(SOXR_MQ, 0);
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_error_t err = nullptr;
        soxr_t s = soxr_create(kInRate, kOutRate, 2, &err, &io, &q, nullptr);
        for (std::size_t at = 0; at + kBlock <= in.size(); at += kBlock) {
            std::size_t done = 0, got = 0;
            soxr_process(s, in.data() + at, kBlock / 2, &done, out.data(), out.size() / 2, &got);
            made += got * 2;
        }
        soxr_delete(s);
    }
    Done(t0);
    std::printf("libsoxr: %zu floats made\n", made);
}

constexpr int kFftSize = 1024, kRounds = 400000;

// Forward and inverse with the scaling of the object (1 / sqrt(n) each way). The plans are made
// before the clock starts on both sides. Both sides plan with FFTW's measuring planner, and both
// start from the same wisdom (the file the object keeps in $XDG_CACHE_HOME, written by run.sh's
// first run): measuring anew on a busy machine would often pick different plans for the two
// sides, and the ratio would show the luck of the timing runs. With the same plans it shows what
// the object adds around FFTW's transform.
void FftOurs() {
    auto ft = core::MakeCom<CFourierTransform>();
    ft->InitFFT(kFftSize);
    float* data = fftwf_alloc_real(kFftSize + 2);
    for (int i = 0; i < kFftSize; ++i)
        data[i] = float(std::sin(i * 0.01));
    auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        ft->ForwardFFT(data);
        ft->InverseFFT(data);
    }
    Done(t0);
    std::printf("check %.6f\n", double(data[100]));
    fftwf_free(data);
}

void FftPeer() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        fftwf_import_wisdom_from_filename((std::string(cache) + "/sundral/fftwf-wisdom").c_str());
    float* buf = fftwf_alloc_real(kFftSize + 2);
    auto* spectrum = reinterpret_cast<fftwf_complex*>(buf);
    fftwf_plan fwd = fftwf_plan_dft_r2c_1d(kFftSize, buf, spectrum, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_c2r_1d(kFftSize, spectrum, buf, FFTW_MEASURE);
    for (int i = 0; i < kFftSize; ++i)
        buf[i] = float(std::sin(i * 0.01));
    const float scale = float(1.0 / std::sqrt(double(kFftSize)));
    auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        fftwf_execute(fwd);
        for (int i = 0; i < kFftSize + 2; ++i)
            buf[i] *= scale;
        fftwf_execute(inv);
        for (int i = 0; i < kFftSize; ++i)
            buf[i] *= scale;
    }
    Done(t0);
    std::printf("check %.6f\n", double(buf[100]));
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(buf);
}

std::string MakeTitle(const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    fs::path dir = work / "VIDEO_TS";
    fs::create_directories(dir);
    const std::size_t fileBytes = std::size_t(512) << 20; // three files of 512 MiB
    std::vector<char> chunk(std::size_t(1) << 20);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 31 + i / 2048);
    std::string files;
    for (int n = 1; n <= 3; ++n) {
        fs::path f = dir / ("VTS_01_" + std::to_string(n) + ".VOB");
        if (!files.empty())
            files += ' ';
        files += f.string();
        if (fs::exists(f) && fs::file_size(f) == fileBytes)
            continue;
        std::ofstream out(f, std::ios::binary);
        for (std::size_t at = 0; at < fileBytes; at += chunk.size())
            out.write(chunk.data(), std::streamsize(chunk.size()));
    }
    // Warm the page cache so both sides read from memory.
    if (std::system(("cat " + files + " > /dev/null").c_str()) != 0)
        std::fprintf(stderr, "cat failed\n");
    return files;
}

void VobOurs(const std::filesystem::path& work) {
    MakeTitle(work);
    auto t0 = Clock::now();
    auto reader = core::MakeCom<readers::CVobReader>();
    std::u16string pattern = (work / "VIDEO_TS" / "VTS_01_?.VOB").u16string();
    reader->Load(pattern.c_str(), nullptr);
    const long sectors = long(3 * (std::size_t(512) << 20) / 2048);
    reader->AddSectorRange(0, sectors / 2);
    reader->AddSectorRange(sectors / 2, sectors);
    LONGLONG size = 0;
    reader->GetSize(&size);
    std::vector<BYTE> buf(std::size_t(1) << 20);
    unsigned long long sum = 0;
    reader->SetPointer(0);
    for (LONGLONG at = 0; at < size; at += LONGLONG(buf.size())) {
        reader->Read(buf.data(), long(buf.size()));
        sum += buf[12345];
    }
    Done(t0);
    std::printf("vob: %lld bytes read (check %llu)\n", static_cast<long long>(size), sum);
}

void VobPeer(const std::filesystem::path& work) {
    std::string files = MakeTitle(work);
    auto t0 = Clock::now();
    // cat into a pipe: the bytes are really copied out (cat straight into /dev/null may copy
    // nothing at all).
    FILE* p = ::popen(("cat " + files + " | wc -c").c_str(), "r");
    long long catBytes = 0;
    if (p) {
        if (std::fscanf(p, "%lld", &catBytes) != 1)
            catBytes = -1;
        ::pclose(p);
    }
    Done(t0);
    std::printf("cat: %lld bytes\n", catBytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_filters2 WORK resample|fft|vob ours|peer\n");
        return 2;
    }
    const std::filesystem::path work = argv[1];
    const std::string what = argv[2];
    const bool ours = std::string(argv[3]) == "ours";
    if (what == "resample") {
        auto in = Noise();
        ours ? ResampleOurs(in) : ResamplePeer(in);
    } else if (what == "fft") {
        ours ? FftOurs() : FftPeer();
    } else if (what == "vob") {
        ours ? VobOurs(work) : VobPeer(work);
    } else {
        std::fprintf(stderr, "bench_filters2: unknown work %s\n", what.c_str());
        return 2;
    }
    return 0;
}
