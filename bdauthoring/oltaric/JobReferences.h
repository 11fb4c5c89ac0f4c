// The cross-references of a job record: playlists named by navigation commands, movie objects
// named by titles, first play and top menu, clips named by play items and sub paths, and the
// connection condition of every play item. Checked after a script is read and before a record
// is authored, so that a job whose references point nowhere writes nothing.
#pragma once

#include "AuthoringJob.h"

#include <string>

namespace oltaric {

// Empty when every reference of `job` is sound; otherwise one sentence naming the element, its
// value and the allowed range. The counts must already be within their capacities.
// A play item's Connection_Condition of 0 (not given) is accepted: it is written as 1.
std::string CheckJobReferences(const AuthoringJob& job);

// The connection condition written for a play item: 0 (not given) reads as 1 (not seamless).
inline std::uint8_t EffectiveConnectionCondition(std::uint8_t value) { return value == 0 ? 1 : value; }

} // namespace oltaric
