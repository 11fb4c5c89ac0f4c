// bench_filters2 [work folder]: speed of the resampler (against libsoxr at medium quality, which
// is close to a 63-tap windowed sinc), of the Fourier transform object (against the same FFTW
// transform called directly) and of the VOB reader over a large title (against cat of the same
// files). Each line gives both times and their ratio (ours / reference).
#include "AudioResampler.h"
#include "FourierTransform.h"
#include "VobReader.h"

#include <fftw3.h>
#include <soxr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void Report(const char* what, double ours, double reference) {
    std::printf("%-44s ours %8.3f s  reference %8.3f s  ratio %6.2f\n", what, ours, reference, ours / reference);
}

void BenchResampler() {
    const int seconds = 120, inRate = 44100, outRate = 48000;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    std::vector<float> in(std::size_t(inRate) * seconds * 2);
    for (float& v : in)
        v = u(rng);
    const std::size_t block = 4410 * 2;

    auto t0 = Clock::now();
    auto rs = core::MakeCom<CAudioResampler>();
    rs->Initialize(inRate, outRate, 2, 2, 63);
    std::size_t made = 0;
    for (std::size_t at = 0; at + block <= in.size(); at += block) {
        SAFEARRAY* sa = SafeArrayCreateVector(VT_R4, 0, ULONG(block));
        void* p = nullptr;
        SafeArrayAccessData(sa, &p);
        std::copy(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + block), static_cast<float*>(p));
        SafeArrayUnaccessData(sa);
        rs->AddBlock(sa);
        SafeArrayDestroy(sa);
        SAFEARRAY* out = nullptr;
        rs->GetProcessedBlock(&out);
        made += out->rgsabound[0].cElements;
        SafeArrayDestroy(out);
    }
    auto t1 = Clock::now();

    soxr_quality_spec_t q = soxr_quality_spec(SOXR_MQ, 0);
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_error_t err = nullptr;
    soxr_t s = soxr_create(inRate, outRate, 2, &err, &io, &q, nullptr);
    std::vector<float> out(block * 2);
    std::size_t soxMade = 0;
    for (std::size_t at = 0; at + block <= in.size(); at += block) {
        std::size_t done = 0, got = 0;
        soxr_process(s, in.data() + at, block / 2, &done, out.data(), out.size() / 2, &got);
        soxMade += got * 2;
    }
    soxr_delete(s);
    auto t2 = Clock::now();
    std::printf("resampler: %zu floats made (libsoxr %zu)\n", made, soxMade);
    Report("resample 120 s stereo 44.1 -> 48 kHz", Seconds(t0, t1), Seconds(t1, t2));
}

void BenchFft() {
    const int n = 1024, rounds = 200000;
    std::vector<float> data(n + 2);
    for (int i = 0; i < n; ++i)
        data[std::size_t(i)] = float(std::sin(i * 0.01));
    auto ft = core::MakeCom<CFourierTransform>();
    ft->InitFFT(n);
    auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        ft->ForwardFFT(data.data());
        ft->InverseFFT(data.data());
    }
    auto t1 = Clock::now();
    float* buf = fftwf_alloc_real(n + 2);
    std::copy(data.begin(), data.end(), buf);
    auto* spectrum = reinterpret_cast<fftwf_complex*>(buf);
    fftwf_plan fwd = fftwf_plan_dft_r2c_1d(n, buf, spectrum, FFTW_ESTIMATE);
    fftwf_plan inv = fftwf_plan_dft_c2r_1d(n, spectrum, buf, FFTW_ESTIMATE);
    auto t2 = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        fftwf_execute(fwd);
        fftwf_execute(inv);
        for (int i = 0; i < n; ++i)
            buf[i] *= 1.0f / float(n);
    }
    auto t3 = Clock::now();
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(buf);
    Report("FFT 1024 forward + inverse x 200000", Seconds(t0, t1), Seconds(t2, t3));
}

void BenchVob(const std::filesystem::path& work) {
    namespace fs = std::filesystem;
    fs::path dir = work / "VIDEO_TS";
    fs::create_directories(dir);
    const std::size_t fileBytes = std::size_t(512) << 20; // three files of 512 MiB
    std::vector<char> chunk(std::size_t(1) << 20);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 31 + i / 2048);
    for (int n = 1; n <= 3; ++n) {
        fs::path f = dir / ("VTS_01_" + std::to_string(n) + ".VOB");
        if (fs::exists(f) && fs::file_size(f) == fileBytes)
            continue;
        std::ofstream out(f, std::ios::binary);
        for (std::size_t at = 0; at < fileBytes; at += chunk.size())
            out.write(chunk.data(), std::streamsize(chunk.size()));
    }
    const std::string files = (dir / "VTS_01_1.VOB").string() + " " + (dir / "VTS_01_2.VOB").string() + " " +
                              (dir / "VTS_01_3.VOB").string();
    // Warm the page cache once so both sides read from memory.
    std::system(("cat " + files + " > /dev/null").c_str());

    auto t0 = Clock::now();
    auto reader = core::MakeCom<readers::CVobReader>();
    std::u16string pattern = (dir / "VTS_01_?.VOB").u16string();
    reader->Load(pattern.c_str(), nullptr);
    const long sectors = long(3 * fileBytes / 2048);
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
    auto t1 = Clock::now();
    // cat into a pipe: the bytes are really copied out (cat straight into /dev/null may copy
    // nothing at all).
    FILE* p = ::popen(("cat " + files + " | wc -c").c_str(), "r");
    long long catBytes = 0;
    if (p) {
        if (std::fscanf(p, "%lld", &catBytes) != 1)
            catBytes = -1;
        ::pclose(p);
    }
    auto t2 = Clock::now();
    std::printf("cat: %lld bytes\n", catBytes);
    std::printf("vob: %lld bytes read (check %llu)\n", static_cast<long long>(size), sum);
    Report("VOB reader 1.5 GiB title vs cat", Seconds(t0, t1), Seconds(t1, t2));
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path work = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "bench-filters2";
    BenchResampler();
    BenchFft();
    BenchVob(work);
    return 0;
}
