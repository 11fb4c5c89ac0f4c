// Ed25519 verification of the update description and of a downloaded setup.
#include "update/SetupSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace update {

namespace {

bool Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

bool ReadWhole(const std::string& path, std::string* out, std::size_t offset) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out->resize(offset + std::size_t(st.st_size));
        std::size_t got = offset;
        while (ok && got < out->size()) {
            const ssize_t n = read(fd, out->data() + got, out->size() - got);
            if (n <= 0)
                ok = false;
            else
                got += std::size_t(n);
        }
    }
    close(fd);
    return ok;
}

} // namespace

bool VerifySignature(const std::string& data, const std::string& signature, const std::string& publicKeyPem,
                     std::string* error) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())),
                                                  BIO_free);
    if (!bio)
        return Fail(error, "no memory");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return Fail(error, "the update key is not an Ed25519 public key");
    if (signature.size() != 64)
        return Fail(error, "the signature is not an Ed25519 signature");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Fail(error, "verification failed to start");
    if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return Fail(error, "the signature does not match");
    return true;
}

bool SignedSetupBytes(const std::string& filePath, int build, std::string* out) {
    *out = std::to_string(build) + "\n";
    return ReadWhole(filePath, out, out->size());
}

bool VerifySetupSignature(const std::string& filePath, int build, const std::string& signature,
                          const std::string& publicKeyPem, std::string* error) {
    std::string data;
    if (!SignedSetupBytes(filePath, build, &data))
        return Fail(error, "the setup cannot be read");
    return VerifySignature(data, signature, publicKeyPem, error);
}

} // namespace update
