// What the hosted-control tests share: one application object for the process and the control
// classes registered in it.
#pragma once

#include "ClassTable.h"
#include "com/Com.h"

#include <QApplication>

namespace controlstest {

inline void StartSiteApplication() {
    static int argc = 1;
    static char name[] = "controls_site_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    for (const ax::ClassDesc* c : controls::Classes())
        if (c->create)
            com::RegisterLocalClass(c->clsid, c->create);
}

} // namespace controlstest
