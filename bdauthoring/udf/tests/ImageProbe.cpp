// Independent probes of a disc image for the tests.
#include "ImageProbe.h"

#include <QJsonDocument>

#include <openssl/evp.h>
#include <udfread/udfread.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <vector>

namespace udftest {

namespace {

class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(ctx_); }
    void Add(const void* data, std::size_t n) { EVP_DigestUpdate(ctx_, data, n); }
    std::string Hex() {
        unsigned char md[32];
        unsigned len = 0;
        EVP_DigestFinal_ex(ctx_, md, &len);
        std::string s;
        char b[3];
        for (unsigned i = 0; i < len; ++i) {
            std::snprintf(b, sizeof b, "%02x", md[i]);
            s += b;
        }
        return s;
    }

private:
    EVP_MD_CTX* ctx_;
};

void WalkDir(udfread* udf, const std::string& path, std::map<std::string, FileFacts>& out) {
    UDFDIR* dir = udfread_opendir(udf, path.empty() ? "/" : path.c_str());
    if (!dir)
        return;
    udfread_dirent ent;
    std::vector<std::pair<std::string, bool>> kids;
    while (udfread_readdir(dir, &ent)) {
        std::string name = ent.d_name;
        if (ent.d_type == UDF_DT_DIR) {
            if (name != "." && name != "..")
                kids.emplace_back(name, true);
        } else {
            kids.emplace_back(name, false);
        }
    }
    udfread_closedir(dir);
    for (auto& [name, isDir] : kids) {
        std::string p = path + "/" + name;
        if (isDir) {
            out[p] = FileFacts{0, "dir"};
            WalkDir(udf, p, out);
            continue;
        }
        UDFFILE* f = udfread_file_open(udf, p.c_str());
        if (!f) {
            out[p] = FileFacts{0, "unreadable"};
            continue;
        }
        Sha256 sha;
        std::vector<char> buf(1 << 20);
        std::uint64_t total = 0;
        for (;;) {
            ssize_t n = udfread_file_read(f, buf.data(), buf.size());
            if (n <= 0)
                break;
            sha.Add(buf.data(), std::size_t(n));
            total += std::uint64_t(n);
        }
        std::int64_t size = udfread_file_size(f);
        udfread_file_close(f);
        out[p] = FileFacts{std::uint64_t(size), total == std::uint64_t(size) ? sha.Hex() : "short read"};
    }
}

} // namespace

std::map<std::string, FileFacts> WalkWithUdfread(const std::string& image) {
    std::map<std::string, FileFacts> out;
    udfread* udf = udfread_init();
    if (!udf)
        return out;
    if (udfread_open(udf, image.c_str()) == 0)
        WalkDir(udf, "", out);
    udfread_close(udf);
    return out;
}

std::map<std::string, FileFacts> WalkFolders(const std::map<std::string, std::string>& rootChildren) {
    namespace fs = std::filesystem;
    std::map<std::string, FileFacts> out;
    auto fileFacts = [](const fs::path& p) {
        Sha256 sha;
        std::ifstream in(p, std::ios::binary);
        std::vector<char> buf(1 << 20);
        std::uint64_t total = 0;
        while (in) {
            in.read(buf.data(), std::streamsize(buf.size()));
            auto n = in.gcount();
            if (n <= 0)
                break;
            sha.Add(buf.data(), std::size_t(n));
            total += std::uint64_t(n);
        }
        return FileFacts{total, sha.Hex()};
    };
    for (auto& [name, folder] : rootChildren) {
        std::string top = "/" + name;
        if (fs::is_regular_file(folder)) {
            out[top] = fileFacts(folder);
            continue;
        }
        if (!fs::is_directory(folder))
            continue;
        out[top] = FileFacts{0, "dir"};
        for (auto& e : fs::recursive_directory_iterator(folder)) {
            std::string p = top + "/" + fs::relative(e.path(), folder).string();
            out[p] = e.is_directory() ? FileFacts{0, "dir"} : fileFacts(e.path());
        }
    }
    return out;
}

std::string Run(const std::string& command, int* status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int rc = ::pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::map<std::string, std::string> UdfInfo(const std::string& image) {
    std::map<std::string, std::string> kv;
    std::string text = Run("udfinfo " + ShellQuote(image) + " 2>/dev/null");
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.starts_with("start=")) {
            kv["layout"] += line + "\n";
            continue;
        }
        auto eq = line.find('=');
        if (eq != std::string::npos)
            kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
}

QJsonObject CheckImage(const std::string& image) {
    std::string json = Run(std::string("python3 ") + CHECK_UDF_SCRIPT + " " + ShellQuote(image));
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

void WriteFile(const std::string& path, std::uint64_t size, unsigned seed) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 rng(seed);
    std::vector<char> buf(65536);
    while (size > 0) {
        std::size_t n = std::size_t(std::min<std::uint64_t>(size, buf.size()));
        for (std::size_t i = 0; i < n; ++i)
            buf[i] = char(rng());
        out.write(buf.data(), std::streamsize(n));
        size -= n;
    }
}

} // namespace udftest
