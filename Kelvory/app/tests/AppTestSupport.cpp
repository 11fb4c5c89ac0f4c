// The shared set-up of the cover program's tests.
#include "AppTestSupport.h"

#include "CoverKinds.h"
#include "KelvoryView.h"
#include "RectangleObj.h"

#include <QScrollBar>

#include <QTest>

namespace apptest {

std::string ProgramTest::WriteCdCover(const std::string& name, int rectangles) {
    CKelvoryDoc doc(CTemplateCatalog("", ""));
    doc.CreateCdCover();
    CCanvas* disc = doc.GetCanvas(kelvory::CANVAS_DISC);
    for (int i = 0; i < rectangles; ++i) {
        auto r = std::make_unique<CRectangleObj>();
        r->m_rect = {1000 + i * 3000, -1000, 3000 + i * 3000, -2000};
        disc->m_objects.push_back(std::move(r));
    }
    const std::string path = dir / name;
    EXPECT_TRUE(doc.OnSaveDocument(path)) << doc.LastError();
    return path;
}

CMainFrame& ProgramTest::Start(const std::string& file) {
    program = std::make_unique<CKelvoryApp>(CTemplateCatalog(dir / "user", dir / "factory"));
    kelvory::CommandLine line;
    line.file = file;
    EXPECT_TRUE(program->InitInstance(line)) << messages.join("\n").toStdString();
    CMainFrame& frame = *program->Frame();
    frame.View()->SetZoom(1.0f);
    frame.View()->horizontalScrollBar()->setValue(0);
    frame.View()->verticalScrollBar()->setValue(0);
    QApplication::setActiveWindow(&frame);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    return frame;
}

} // namespace apptest
