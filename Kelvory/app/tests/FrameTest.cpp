// The program's frame driven with real mouse, wheel and keyboard events (QTest): drawing and
// moving, undo by its accelerator, the view accelerators (keypad stacking, Shift+A/I/O, Ctrl+A,
// Delete), the enable rules, the wheel zoom, the sizing cursor and the context menu.
#include "AppTestSupport.h"

#include "CoverKinds.h"
#include "KelvoryView.h"
#include "RectangleObj.h"
#include "TitleBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

using namespace kelvory;

namespace {

class FrameTest : public apptest::ProgramTest {
protected:
    CCanvas& Disc() { return *program->Document().GetCanvas(CANVAS_DISC); }
    std::vector<RECT> Rects() {
        std::vector<RECT> out;
        for (const auto& o : Disc().m_objects)
            out.push_back(o->m_rect);
        return out;
    }
    void Drag(QWidget* w, QPoint a, QPoint b, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(w, Qt::LeftButton, mods, a);
        QTest::mouseMove(w, b);
        QTest::mouseRelease(w, Qt::LeftButton, mods, b);
    }
};

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(FrameTest, DrawsMovesAndUndoesWithTheMouseAndAccelerators) {
    CMainFrame& frame = Start(WriteCdCover("a.cover"));
    EXPECT_EQ(frame.windowTitle(), "a.cover - Kelvory");
    CKelvoryView& view = *frame.View();
    ASSERT_EQ(view.m_nCurrentKind, CANVAS_DISC);
    QWidget* vp = view.viewport();

    frame.Action(ID_MODE_RECT)->trigger();
    Drag(vp, {100, 100}, {200, 150});
    ASSERT_EQ(Rects().size(), 1u);
    EXPECT_TRUE(Rects()[0] == (RECT{2645, -2645, 5291, -3968}));
    EXPECT_TRUE(program->Document().IsModified());
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.Action(ID_MODE_SELECT)->isChecked()) << "the draw mode returns to selection";

    // Press on it and drag 10 pixels right: selected and moved by the converted difference.
    Drag(vp, {150, 120}, {160, 120});
    EXPECT_TRUE(Rects()[0] == (RECT{2645 + 265, -2645, 5291 + 265, -3968}));
    EXPECT_TRUE(Disc().m_objects.front()->m_bSelected);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(Rects()[0].left, 2645 + 265 + 26);
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Rects()[0] == (RECT{2645, -2645, 5291, -3968})) << "Ctrl+Z undid the arrow and the move";
    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Rects()[0].left, 2645 + 265);
}

TEST_F(FrameTest, ViewAcceleratorsAndEnableRules) {
    CMainFrame& frame = Start(WriteCdCover("b.cover", 2));
    CKelvoryView& view = *frame.View();
    frame.UpdateCommandUI();
    for (int id : {ID_TO_FRONT, ID_FORWARD, ID_BACKWARD, ID_TO_BACK, ID_DELETE, ID_EDIT_COPY, ID_EDIT_PASTE})
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id << " with nothing selected";
    QTest::keyClick(&frame, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedCount(), 2);
    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.Action(ID_TO_FRONT)->isEnabled()) << "stacking needs exactly one";
    EXPECT_TRUE(frame.Action(ID_DELETE)->isEnabled());

    // One selected: keypad "+" brings it forward, Ctrl + keypad "-" sends it to the back.
    const CBaseObject* first = Disc().m_objects.front().get();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.viewport()->rect().center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(57, 57)); // inside the first (10-30 mm)
    ASSERT_EQ(view.SelectedCount(), 1);
    QTest::keyClick(&frame, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Disc().m_objects.back().get(), first);
    QTest::keyClick(&frame, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Disc().m_objects.front().get(), first);

    // Zoom: Shift+I, Shift+O, Shift+A (fit), and the wheel.
    QTest::keyClick(&frame, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.2f);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.0f);
    QTest::keyClick(&frame, Qt::Key_A, Qt::ShiftModifier);
    const MetricMapping map(96, 96);
    const float fit = std::min(static_cast<float>(map.LengthToLogical(view.viewport()->width())) / 11700,
                               static_cast<float>(map.LengthToLogical(view.viewport()->height(), true)) / 11700);
    EXPECT_NEAR(view.Zoom(), fit, 1e-4) << "Ver todo fits the disc";
    view.SetZoom(1.0f);
    QWheelEvent up(QPointF(50, 50), QPointF(view.viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &up);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.2f);
    QWheelEvent down(QPointF(50, 50), QPointF(view.viewport()->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.0f);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "the wheel does not scroll";

    // Delete removes the selection.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(Disc().m_objects.size(), 1u);
}

TEST_F(FrameTest, SizingCursorAndContextMenu) {
    CMainFrame& frame = Start(WriteCdCover("c.cover", 1));
    CKelvoryView& view = *frame.View();
    QWidget* vp = view.viewport();
    // The rectangle 10-30 mm x 10-20 mm: top-left handle at (38, 38) px, right middle at (113, 57).
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(57, 57));
    QTest::mouseMove(vp, QPoint(38, 38));
    EXPECT_EQ(vp->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(vp, QPoint(113, 57));
    EXPECT_EQ(vp->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(vp, QPoint(300, 300));
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);

    QString shown;
    int actions = 0;
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu->title();
            for (QAction* a : menu->actions())
                actions += a->isSeparator() ? 0 : 1;
            menu->close();
        }
    });
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(57, 57));
    QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(57, 57));
    EXPECT_EQ(shown, "Edición");
    EXPECT_EQ(actions, 8) << "cut, copy, paste, four stacking commands and the properties";
}

TEST_F(FrameTest, ToolbarsMenusAndTitleBar) {
    CMainFrame& frame = Start(WriteCdCover("d.cover"));
    const char* names[] = {"Estándar", "Modo dibujo", "Ver"};
    int y = -1;
    int x = -1;
    for (int i = 0; i < 3; ++i) {
        QToolBar* tb = frame.ToolBar(i);
        EXPECT_EQ(tb->windowTitle(), QString::fromUtf8(names[i]));
        if (y >= 0) {
            EXPECT_EQ(tb->geometry().top(), y) << "one row";
        }
        EXPECT_GT(tb->geometry().left(), x) << "in order";
        y = tb->geometry().top();
        x = tb->geometry().left();
    }
    EXPECT_EQ(frame.ToolBar(1)->actions().size(), 4);
    EXPECT_EQ(frame.Action(ID_ZOOM_FIT)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_A));
    EXPECT_EQ(frame.TitleBar()->height(), 40);
    frame.OnCommand(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame.TitleBar()->isVisible());
    QStringList menus;
    for (QAction* a : frame.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Archivo", "&Editar", "&Ver", "&Dibujar", "A&yuda"}));
}

} // namespace
