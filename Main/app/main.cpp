// Sarvodan: the home-video transfer program.
#include "QuenlixApp.h"

int main(int argc, char** argv) {
    return RunQuenlixApp(argc, argv);
}
