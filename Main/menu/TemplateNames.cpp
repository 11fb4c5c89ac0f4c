// Template names and their files.
#include "TemplateNames.h"

#include "system/KnownFolders.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace menu {
namespace fs = std::filesystem;

const std::vector<std::string>& FactoryPresetNames() {
    static const std::vector<std::string> names = {"Chispa azul",    "Chispa violeta", "Chispa verde",
                                                   "Chispa naranja", "Ondas azules",   "Ondas rojas"};
    return names;
}

std::string UserTemplateFolder() {
    std::string documents;
    sys::GetKnownFolder(CSIDL_PERSONAL, documents);
    return documents + "/Menu Design Templates";
}

std::string CheckTemplateName(const std::string& name) {
    const bool bad = name.empty() || name[0] == '.' ||
                     std::any_of(name.begin(), name.end(), [](char c) {
                         const unsigned char u = static_cast<unsigned char>(c);
                         return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
                     });
    if (!bad && name.size() + 5 <= 255)
        return {};
    return "El nombre de la plantilla no es válido: no puede estar vacío, empezar por un punto ni contener \"/\", "
           "\"\\\" o caracteres de control.";
}

std::string TemplateNameOfFile(const std::string& fileName) {
    static const std::string suffix = ".menu";
    if (fileName.size() > suffix.size() &&
        QString::fromStdString(fileName.substr(fileName.size() - suffix.size())).compare(".menu", Qt::CaseInsensitive) == 0)
        return fileName.substr(0, fileName.size() - suffix.size());
    return fileName;
}

std::string TemplateFile(const std::string& folder, const std::string& name) { return folder + "/" + name + ".menu"; }

std::vector<std::string> ListUserTemplates(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file(ec) && TemplateNameOfFile(file) != file)
            names.push_back(TemplateNameOfFile(file));
    }
    std::sort(names.begin(), names.end());
    return names;
}

int FindTemplateName(const std::vector<std::string>& names, const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (QString::fromStdString(names[i]).compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::string FactoryNameTakenText() {
    return "Ya existe un valor predeterminado de fábrica con el mismo nombre. Elija otro nombre.";
}
std::string OverwriteTemplateText() {
    return "Ya existe una plantilla de diseño de menús con el mismo nombre. ¿Desea sobrescribirla?";
}
std::string FactoryNotRemovableText() {
    return "La plantilla de menús seleccionada esta predeterminada de fábrica y no se puede eliminar.";
}

} // namespace menu
