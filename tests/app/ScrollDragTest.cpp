#include "app/AppRig.h"
#include "common/ScrollBarProbe.h"

#include "controls/FX_AppScrollBar.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_TextControls.h"

#include "doc/CorePage.h"
#include "style/GraphStyle.h"
#include "doc/TwoPoint.h"

#include "ops/OperationsManager.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/UserActions.h"
#include "view/BookAdapter.h"

#include <QFile>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 10-page book zoomed wider than the canvas, in the real window with its facade.
struct ZoomedBook {
    SavedPackage file{ { { QStringLiteral("Ten"), 10 } } };
    std::unique_ptr<Program> program;
    FX_AppBookPanel* panel = nullptr;
    FX_AppPackagePanel* pack = nullptr;

    ZoomedBook()
    {
        program = std::make_unique<Program>(autoOpening(file.path));
        panel = program->bookPanel();
        pack = program->pack();
        if (!panel)
            return;
        auto* tool = dynamic_cast<Tool*>(panel->activeAdapter()->tool());
        for (int i = 0; i < 30 && tool && tool->current() && !panel->xBar()->isEnabled(); ++i) {
            tool->current()->zoomInAction();
            program->settle();
        }
        program->settle();
    }
    QScrollBar& xBar() const { return *panel->xBar(); }
    // Press on the X thumb, five moves of step pixels along the bar, release.
    void dragThumb(int step) const
    {
        QPoint at = scrollBarPart(xBar(), QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(&xBar(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i) {
            at.rx() += step;
            QTest::mouseMove(&xBar(), at);
        }
        QTest::mouseRelease(&xBar(), Qt::LeftButton, {}, at);
        program->settle();
    }
    QImage grab(const QString& name) const { return keepGrab(program->stage(), name); }
    // The canvas's part of a grab.
    QImage canvasOf(const QImage& shot) const
    {
        return shot.copy(QRect(panel->canvas()->mapTo(&program->stage(), QPoint(0, 0)), panel->canvas()->size()));
    }
};

// The right edge of the first page (white) along a row a quarter down the canvas; -1 without one.
int rightPageEdge(const QImage& canvas)
{
    const int y = canvas.height() / 4;
    for (int x = canvas.width() - 1; x >= 0; --x)
        if (canvas.pixel(x, y) == qRgb(255, 255, 255))
            return x;
    return -1;
}

TEST(ScrollDrag, AThumbDragIsOnePanAndTwoUndosBringTheFirstGrabBack)
{
    ZoomedBook b;
    ASSERT_TRUE(b.file.saved);
    ASSERT_NE(b.panel, nullptr);
    ASSERT_TRUE(b.xBar().isEnabled());
    // The view at the right end of the content.
    b.program->window().userActions()->scroll(b.xBar().maximum(), FX_AppScrollBar::horizontalAxis);
    b.program->settle();
    const QByteArray stored = bytesOf(b.file.path);
    const QImage before = b.grab(QStringLiteral("varnel-pan-before.png"));
    const int valueBefore = b.xBar().value();
    const qsizetype zooms = b.pack->opMan()->operations().size();

    // The bar spans the content with the canvas as its page, so a thumb pixel is content / track
    // pixels of the page.
    const int canvasWidth = b.panel->canvas()->width();
    EXPECT_EQ(b.xBar().pageStep(), canvasWidth);
    const int content = b.xBar().maximum() + b.xBar().pageStep();
    const int track = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarGroove).width();
    const int thumbBefore = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarSlider).left();

    const int step = -2;
    b.dragThumb(step);
    EXPECT_EQ(b.pack->opMan()->operations().size(), zooms + 1);
    EXPECT_FALSE(b.pack->opMan()->isModified());
    EXPECT_LT(b.xBar().value(), valueBefore);
    const QImage after = b.grab(QStringLiteral("varnel-pan-after.png"));
    EXPECT_NE(b.canvasOf(after), b.canvasOf(before));
    const int dragged = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarSlider).left() - thumbBefore;
    EXPECT_EQ(dragged, 5 * step);
    const int edgeBefore = rightPageEdge(b.canvasOf(before));
    ASSERT_GT(edgeBefore, 0);
    ASSERT_LT(edgeBefore, canvasWidth - 1);
    EXPECT_NEAR(rightPageEdge(b.canvasOf(after)) - edgeBefore, -double(dragged) * content / track, 2.0)
        << "content " << content << ", track " << track;

    // A second drag is a second pan; two undos bring the first grab back and nothing was saved.
    b.dragThumb(step);
    EXPECT_EQ(b.pack->opMan()->operations().size(), zooms + 2);
    b.pack->opMan()->undo();
    b.pack->opMan()->undo();
    b.program->settle();
    const QImage undone = b.grab(QStringLiteral("varnel-pan-undone.png"));
    EXPECT_EQ(b.canvasOf(undone), b.canvasOf(before));
    EXPECT_EQ(b.xBar().value(), valueBefore) << "the bar follows the view back";
    EXPECT_EQ(bytesOf(b.file.path), stored);
    EXPECT_TRUE(b.program->codes.codes().isEmpty());
}

// --- the relative move ---

// The canvas point of a page point of the active book's first page.
QPoint onCanvas(CorePage& page, double x, double y)
{
    auto stack = page.stackDispYesRotation();
    page.setTransformChild(*stack);
    const auto p = stack->point(x, y);
    return QPointF(p->x(), p->y()).toPoint();
}

TEST(RelativeMove, ApplyMovesTheCurrentCentreHandleInOneStepThatIsSaved)
{
    SavedPackage file({ { QStringLiteral("One"), 1 } });
    auto rect = RectPart::brandNew(40, 40, 140, 100);
    rect->graphStyle(GraphStyle::newGraphStyle(VnlColor(200, 30, 30, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0));
    file.package->books().first()->pages().first()->add(rect);
    {
        PackageBuilder builder(file.package, FileDesc::newDesc(file.path), true);
        ASSERT_TRUE(builder.saveToFileZip(FileDesc::newDesc(file.path)));
    }
    Program program(autoOpening(file.path));
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    program.settle();
    auto page = panel->book()->pageFrameAt(0);
    ASSERT_NE(page, nullptr);
    auto* tool = dynamic_cast<Tool*>(panel->activeAdapter()->tool());
    ASSERT_NE(tool, nullptr);
    // A click on the outline selects the rectangle, a click on its centre makes that handle current.
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, onCanvas(*page, 39, 70));
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, onCanvas(*page, 90, 70), 500);
    program.settle();
    ASSERT_EQ(tool->current()->shortName(), QStringLiteral("MidCenter"));
    const qsizetype steps = program.pack()->opMan()->operations().size();

    QWidget testPanel;
    auto* layout = new QHBoxLayout(&testPanel);
    AbsAppMainWindow* owner = &program.window();
    auto x = std::make_shared<FX_WritableTextField>(owner, QStringLiteral("Relative Move X"), 350, std::nullopt);
    auto y = std::make_shared<FX_WritableTextField>(owner, QStringLiteral("Y Text"), 352, std::nullopt);
    auto apply = std::make_shared<FX_ApplyRelativePartMoveButton>(owner, x, y);
    for (const auto& action : { std::static_pointer_cast<FX_AbsAction>(x), std::static_pointer_cast<FX_AbsAction>(y),
             std::static_pointer_cast<FX_AbsAction>(apply) })
        layout->addWidget(action->fxNode());
    testPanel.show();
    x->setText(QStringLiteral("10"));
    y->setText(QStringLiteral("0"));
    apply->updateUI();
    ASSERT_TRUE(apply->button()->isEnabled());
    QTest::mouseClick(apply->button(), Qt::LeftButton);
    EXPECT_EQ(program.pack()->opMan()->operations().size(), steps + 1);

    const QString saved = QDir(program.home.path()).filePath(QStringLiteral("moved.vnl"));
    ASSERT_TRUE(program.pack()->builder()->saveToFileZip(FileDesc::newDesc(saved)));
    program.window().ua().openFileAction(saved);
    ASSERT_EQ(program.root().count(), 2);
    const auto& parts = program.pack()->pack()->books().first()->pages().first()->children();
    ASSERT_EQ(parts->count(), 1);
    const auto* moved = dynamic_cast<const RectPart*>(parts->first().get());
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->rect()->x(), 50.0);
    EXPECT_DOUBLE_EQ(moved->rect()->y(), 40.0);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

} // namespace
} // namespace varnel::testing
