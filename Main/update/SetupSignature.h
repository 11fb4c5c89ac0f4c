// The checks that what the update server hands out comes from the maker: detached Ed25519
// signatures, verified through OpenSSL against the maker's public key (PEM).
//   - The update description: the signature covers the description's bytes as served.
//   - A setup: the signature covers the offered build number as a decimal line ("1234\n")
//     followed by the setup's bytes, so a genuine older setup cannot be offered as a newer build.
#pragma once

#include <string>

namespace update {

// False, with the reason, when the key is not an Ed25519 public key, the signature is not 64
// bytes, or the signature does not match the data.
bool VerifySignature(const std::string& data, const std::string& signature, const std::string& publicKeyPem,
                     std::string* error = nullptr);

// The signed form of a setup: the build line and the file's bytes. False when the file cannot
// be read (not a regular file, a link, unreadable).
bool SignedSetupBytes(const std::string& filePath, int build, std::string* out);

// VerifySignature over SignedSetupBytes; "the setup cannot be read" when the file cannot.
bool VerifySetupSignature(const std::string& filePath, int build, const std::string& signature,
                          const std::string& publicKeyPem, std::string* error = nullptr);

} // namespace update
