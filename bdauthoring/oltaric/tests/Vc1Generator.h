// The command that makes a VC-1 fixture with the tests' vc1gen tool.
#pragma once

#include "TestUtil.h"

#include <string>

inline std::string Vc1GeneratorCommand(bool fields, int num, int den, int frames) {
    return testutil::BinDir() + "/vc1gen " + (fields ? "fields " : "progressive ") + std::to_string(num) + " " +
           std::to_string(den) + " " + std::to_string(frames) + " {out}";
}
