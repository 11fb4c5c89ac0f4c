// The menu designer's template names: the texts of the factory presets, the user template folder,
// which names may become file names there, and the names the folder's ".menu" files show.
#pragma once

#include <string>
#include <vector>

namespace menu {

// The factory presets' names in table order ("Chispa azul", ...).
const std::vector<std::string>& FactoryPresetNames();

// The user's documents folder followed by "Menu Design Templates" (not created here).
std::string UserTemplateFolder();

// Empty when `name` can be a template's file name; otherwise the message that refuses it (a name
// with "/" or "\", a control character or a leading dot would reach outside the folder or hide).
std::string CheckTemplateName(const std::string& name);

// The name a file shows: its file name without one trailing ".menu" ("a.menu.menu" -> "a.menu").
std::string TemplateNameOfFile(const std::string& fileName);
// The file of a template name: folder + "/" + name + ".menu".
std::string TemplateFile(const std::string& folder, const std::string& name);

// The names of the folder's ".menu" files, sorted; empty when the folder does not exist.
std::vector<std::string> ListUserTemplates(const std::string& folder);

// The index of `name` among `names`, whole names compared without regard to case; -1 when absent.
int FindTemplateName(const std::vector<std::string>& names, const std::string& name);

// The designer's messages.
std::string FactoryNameTakenText();  // 262
std::string OverwriteTemplateText(); // 263
std::string FactoryNotRemovableText(); // 264

} // namespace menu
