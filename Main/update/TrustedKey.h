// The maker's public key that update descriptions and setups must be signed with. It is built
// into the program from Main/update/keys/update-key.pem; nothing the user's settings hold can
// replace it. Only the test variant of this library (main_update_key_for_tests, linked by test
// programs alone) reads another key from the file named by SUITE_UPDATE_TEST_KEY.
#pragma once

#include <string>

namespace update {

std::string TrustedPublicKey();

} // namespace update
