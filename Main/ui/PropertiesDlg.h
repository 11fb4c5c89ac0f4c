// The file properties list: name and value rows, in the order the names were first set.
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QTreeWidget;

class CPropertiesDlg : public QDialog {
public:
    explicit CPropertiesDlg(QWidget* parent);
    // Sets or replaces the value of a name (before the dialog is shown).
    void SetProperty(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& Properties() const { return m_props; }
    QTreeWidget* List() const { return m_pList; }

protected:
    void showEvent(QShowEvent*) override;

private:
    std::vector<std::pair<std::string, std::string>> m_props;
    QTreeWidget* m_pList;
};
