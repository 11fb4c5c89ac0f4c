// What the cover program's tests share: the Qt application, a private folder with its own
// TMPDIR (so the companion socket is private), recorded messages and questions, and a program
// started on a CD cover file.
#pragma once

#include "../../tests/TempFolder.h"
#include "KelvoryApp.h"
#include "MainFrame.h"

#include <QApplication>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace apptest {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "kelvory_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// TMPDIR points to a short private folder while the object lives (the companion socket lives
// there, and socket paths are limited to 108 bytes).
class ScopedTmpDir {
public:
    ScopedTmpDir() {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old, had_ = true;
        char pattern[] = "/tmp/kvtXXXXXX";
        if (::mkdtemp(pattern))
            dir_ = pattern;
        ::setenv("TMPDIR", dir_.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (had_)
            ::setenv("TMPDIR", old_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_ = "/tmp";
    std::string old_;
    bool had_ = false;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        CKelvoryApp::s_messageHook = [this](const QString& m) { messages << m; };
        CKelvoryApp::s_questionHook = [this](const QString& q) {
            questions << q;
            return answer;
        };
    }
    void TearDown() override {
        program.reset();
        CKelvoryApp::s_messageHook = {};
        CKelvoryApp::s_questionHook = {};
    }
    // A CD cover on disk, with the given number of rectangles on its disc.
    std::string WriteCdCover(const std::string& name, int rectangles = 0);
    // Starts the program on `file` (a cover written beforehand).
    CMainFrame& Start(const std::string& file);

    covertest::TempFolder dir;
    ScopedTmpDir tmp;
    std::unique_ptr<CKelvoryApp> program;
    QStringList messages, questions;
    int answer = 0; // "No" to the save question
};

} // namespace apptest
