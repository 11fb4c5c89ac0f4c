// The main program's start-up: process set-up, the command line, the send-to run, the splash,
// the main window and the first-start wizard, in that order.
#pragma once

// Runs the program; returns its exit code.
int RunQuenlixApp(int argc, char** argv);
