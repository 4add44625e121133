// Macro Undo and Macro Redo in the real window: the window is drawn again before the steps
// start, the book panels paint nothing while the steps run and once after the last.

#include "app/MixedSteps.h"

#include "ops/OperationsManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace varnel::testing {
namespace {

// The undo list's position at each paint event a widget of the stage gets.
class StagePaints final : public QObject {
public:
    StagePaints(QWidget& stage, const OperationsManager& list)
        : stage_(stage)
        , list_(list)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StagePaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::vector<int32_t> atIndex;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == &stage_)
            atIndex.push_back(list_.topIndex());
        return false;
    }

private:
    QWidget& stage_;
    const OperationsManager& list_;
};

// The paints of every book panel of the window's package so far.
int64_t panelPaints(TypingWindow& w)
{
    int64_t n = 0;
    for (const auto& panel : w.program.pack()->bookPanels())
        n += panel->paintsMade();
    return n;
}

TEST(MacroSteps, FromTheMenuAndTheButtonTheWindowIsDrawnFirstAndTheBookPanelPaintsOnceAfterTheLastStep)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    const QByteArray start = w.content();
    addMixedSteps(w, 150);
    const QByteArray done = w.content();
    const int32_t last = w.opMan().topIndex();
    ASSERT_GE(last, 149);
    FX_VarnelFX& window = w.program.window();
    struct Run {
        const char* name;
        int32_t command; // 43 Macro Undo, 44 Macro Redo
        bool fromMenu;
        int32_t from, to; // the list's position before and after
    };
    const Run runs[] = {
        { "Macro Undo from the menu", 43, true, last, -1 },
        { "Macro Redo from the menu", 44, true, -1, last },
        { "Macro Undo from the button", 43, false, last, -1 },
        { "Macro Redo from the button", 44, false, -1, last },
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        FX_AbsButtonAction* command = topBarCommand(window, r.command);
        ASSERT_NE(command, nullptr);
        ASSERT_EQ(w.opMan().topIndex(), r.from);
        const int64_t paintsBefore = panelPaints(w);
        {
            StagePaints seen(w.program.stage(), w.opMan());
            if (r.fromMenu)
                ASSERT_TRUE(pickFromMenu(window, QStringLiteral("Operation"), command->menuItem()));
            else
                QTest::mouseClick(command->button(), Qt::LeftButton);
            // The window drawn again before the first step, and never while the steps ran.
            ASSERT_FALSE(seen.atIndex.empty());
            EXPECT_EQ(seen.atIndex.front(), r.from);
            for (const int32_t at : seen.atIndex)
                EXPECT_TRUE(at == r.from || at == r.to) << at;
        }
        EXPECT_EQ(w.opMan().topIndex(), r.to);
        EXPECT_EQ(panelPaints(w) - paintsBefore, 1);
        EXPECT_EQ(w.content(), r.to == -1 ? start : done);
        // That one paint shows the state after the last step: a fresh paint of the whole canvas
        // changes no pixel.
        const QImage shown = w.shot(QStringLiteral("varnel-macro-%1.png").arg(r.command * 10 + r.fromMenu));
        w.program.bookPanel()->repaint();
        w.program.bookPanel()->paintCanvas_FX();
        EXPECT_EQ(w.shot(QStringLiteral("varnel-macro-fresh.png")), shown);
    }
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

} // namespace
} // namespace varnel::testing
