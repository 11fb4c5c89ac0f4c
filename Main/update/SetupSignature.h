// The check that a downloaded setup comes from the maker: a detached Ed25519 signature of the
// whole file, verified through OpenSSL against the public key (PEM) held in the settings.
#pragma once

#include <string>

namespace update {

// False, with the reason, when the key is not an Ed25519 public key, the signature is not 64
// bytes, a file cannot be read, or the signature does not match.
bool VerifySetupSignature(const std::string& filePath, const std::string& signature, const std::string& publicKeyPem,
                          std::string* error = nullptr);

} // namespace update
