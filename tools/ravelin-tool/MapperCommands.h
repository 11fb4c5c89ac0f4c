// ravelin-tool's commands over the mapper: the format list, the editing-services timeline of a
// script, an export and a preview.
#pragma once

#include <csignal>

namespace ravelin::tool {

int Formats();
int Dump(int argc, char** argv);
// `cancelled` becomes non-zero on SIGINT/SIGTERM.
int Export(int argc, char** argv, volatile std::sig_atomic_t* cancelled);
int Play(int argc, char** argv, volatile std::sig_atomic_t* cancelled);

} // namespace ravelin::tool
