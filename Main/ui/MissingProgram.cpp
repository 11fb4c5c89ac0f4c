// Missing program notice.
#include "MissingProgram.h"

#include "MissingComponentDlg.h"

std::string MissingProgramText(const std::string& what) {
    return "No se ha encontrado " + what + ". Vuelva a instalar §APPNAME§ para poder utilizar esta función.";
}

void ShowMissingProgram(QWidget* parent, const std::string& what) {
    CMissingComponentDlg dlg(MissingProgramText(what), std::string(), parent);
    dlg.exec();
}

bool OpenCompanionOrTell(QWidget* parent, const CompanionInfo& companion, const std::string& path,
                         const std::string& programDir) {
    if (OpenCompanion(companion, path, programDir))
        return true;
    ShowMissingProgram(parent, companion.program);
    return false;
}
