// The device pages' folder combo: the chain of places down to the folder shown (desktop, home
// folder, "Equipo" with its volumes, the folder's ancestors), each indented by its depth.
// Choosing an entry tells the page, which then lists that place.
#pragma once

#include "shell/FolderChain.h"

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

class CFolderCombo : public QComboBox {
public:
    explicit CFolderCombo(QWidget* parent = nullptr, shell::NameSpace* ns = nullptr);

    // Shows the chain down to a file-system folder and selects it.
    void SelectFolder(const std::string& path);
    const shell::Location& CurrentLocation() const { return m_current; }
    // File-system path of the chosen place; empty for a place without one ("Equipo").
    std::string CurrentPath() const;
    const std::vector<shell::FolderChainEntry>& Entries() const { return m_entries; }

    // Called after the user chose an entry.
    std::function<void()> onFolderChosen;

private:
    void Fill(const shell::Location& chosen);

    shell::NameSpace* m_ns;
    std::vector<shell::FolderChainEntry> m_entries;
    shell::Location m_current;
    bool m_filling = false;
};
