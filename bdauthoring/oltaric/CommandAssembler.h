// Navigation command assembler: turns the script's command texts ("Name,Key=Value,...") into
// 12-byte HDMV navigation commands, and decodes the button Position and Adjacent texts.
// Every function returns an empty string on success or the error text that the script reader
// reports through ErrorLog.txt.
#pragma once

#include "NavigationCommand.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace oltaric {

// Fills `slot` from `text`. An unknown command name gives "-1" and leaves the slot untouched;
// a refused argument text gives the command's error text and leaves it untouched.
std::string AssembleCommand(std::string_view text, NavigationCommand& slot);

// "H=..,V=.." into two 16-bit positions.
std::string DecodePosition(std::string_view text, std::uint16_t& horizontal, std::uint16_t& vertical);

// "Upper=..,Lower=..,Left=..,Right=.." into four byte values.
std::string DecodeAdjacent(std::string_view text, std::uint16_t& upper, std::uint16_t& lower, std::uint16_t& left,
                           std::uint16_t& right);

// The 51 command names in table order (for tools and tests).
int CommandCount();
const char* CommandName(int index);

} // namespace oltaric
