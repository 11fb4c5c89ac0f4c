// The still command of oltaric-still and `oltaric-author --still`: PICTURE OUT.m2v [--tv 3|4]
// [--aspect 2|3|4] codes one picture and writes its MPEG-2 elementary stream aside, renamed when
// complete. Returns the exit status: 0 written, 1 failed (with the status code and its text), 2
// a wrong command line, 130 cancelled by SIGINT or SIGTERM (nothing left).
#pragma once

namespace oltaric {

// `argv` holds the command's arguments only (PICTURE first); `program` names it in the usage.
int RunStillCommand(const char* program, int argc, char** argv);

} // namespace oltaric
