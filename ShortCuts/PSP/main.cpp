// Quibbin: a windowless launcher. Starts the main program with the handheld-console target and
// the files it was given (from a send-to entry of the file manager), and ends at once.
#include "LaunchCommand.h"

int main(int argc, char** argv) {
    quibbin::LaunchMainProgram(quibbin::BuildArguments(argc, argv));
    return 0;
}
