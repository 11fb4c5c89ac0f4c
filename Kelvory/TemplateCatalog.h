// CTemplateCatalog: the two template folders (the user's, written by "save as template", and the
// factory's, only read), the entries the New dialog offers, and the checked path of a new
// user template.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CTemplateCatalog {
public:
    struct Entry {
        std::u16string label; // "[Usuario] name" or "[Fábrica] name"
        std::string path;     // the template file, kept with the entry
    };

    CTemplateCatalog(std::string userFolder, std::string factoryFolder)
        : user_(std::move(userFolder)), factory_(std::move(factoryFolder)) {}
    // Documents folder + "/Kelvory Templates", common data folder + "/Castrona/Sarvodan/Templates";
    // the two base folders are created when missing.
    static CTemplateCatalog Default();

    const std::string& UserFolder() const { return user_; }
    const std::string& FactoryFolder() const { return factory_; }

    // Every "*.covtempl" file of both folders (directories skipped), sorted by label.
    std::vector<Entry> List() const;

    // A template name is not empty and holds no "/", "\", ".." or NUL.
    static bool IsValidName(const std::u16string& name);
    // The user template's path for a valid name, null otherwise (or without a user folder).
    std::optional<std::string> UserTemplatePath(const std::u16string& name) const;

    static constexpr const char* kExtension = ".covtempl";

private:
    std::string user_;
    std::string factory_;
};
