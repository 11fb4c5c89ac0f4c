// oltaric-still: codes one picture with the authoring library's still encoder and writes the
// MPEG-2 elementary stream (the PES packet's payload) to a file, for checks and benchmarks.
//   oltaric-still PICTURE OUT.m2v [--tv 3|4] [--aspect 2|3|4]
// (also `oltaric-author --still ...`). Exits 0 when written; otherwise prints the status code with
// its text and exits 1 (2 for a wrong command line, 130 when interrupted: SIGINT and SIGTERM
// cancel, and nothing is left).
#include "StillCommand.h"

int main(int argc, char** argv) { return oltaric::RunStillCommand("oltaric-still", argc - 1, argv + 1); }
