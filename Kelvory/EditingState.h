// CEditingState: one undo or redo snapshot: a complete archive of the document and the
// description of the command that pushed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CEditingState {
public:
    explicit CEditingState(std::u16string description) : m_strDescription(std::move(description)) {}

    std::u16string m_strDescription;
    std::vector<std::uint8_t> m_data;
};
