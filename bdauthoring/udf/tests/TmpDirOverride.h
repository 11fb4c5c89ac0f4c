// TmpDirOverride: points TMPDIR at a test's own folder (so the builder's private temporaries land
// where the test can see that none stay) and puts the previous value back when it ends, so the
// next test of the same process makes its folder where the run's TMPDIR says.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class TmpDirOverride {
public:
    void Set(const std::string& folder) {
        if (!saved_) {
            const char* old = std::getenv("TMPDIR");
            saved_ = old ? std::optional<std::string>(old) : std::optional<std::string>(std::string());
            hadValue_ = old != nullptr;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    void Restore() {
        if (!saved_)
            return;
        if (hadValue_)
            ::setenv("TMPDIR", saved_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        saved_.reset();
    }
    ~TmpDirOverride() { Restore(); }

private:
    std::optional<std::string> saved_;
    bool hadValue_ = false;
};
