// CTempFolder: a private (0700) temporary folder made with mkdtemp, removed with its contents
// when the object ends.
#pragma once

#include <string>

namespace udfimage {

class CTempFolder {
public:
    // Creates "<parent>/<prefix>XXXXXX"; the system temporary folder when `parent` is empty.
    explicit CTempFolder(const std::string& prefix, const std::string& parent = {});
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    bool Ok() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace udfimage
