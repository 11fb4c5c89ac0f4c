// Running controls-tool and other programs from the tests: the exit status and the output, in a
// private scratch folder per test.
#pragma once

#include <string>

namespace controlstest {

struct Result {
    int status = -1;
    std::string out;
};

// Runs a shell command; standard error is left on the test's own.
Result RunCommand(const std::string& command);
std::string Bin(const std::string& name); // a program of the build tree
std::string Tool();                       // controls-tool, with the offscreen platform
// A new private folder (removed by the caller's ScratchDir destructor).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
std::string ReadFile(const std::string& path);
// Writes the text to a new file (the test fails where it cannot).
void WriteText(const std::string& path, const std::string& text);
// The colour of one pixel of a picture as ImageMagick reads it: "R,G,B".
std::string Pixel(const std::string& png, int x, int y);

} // namespace controlstest
