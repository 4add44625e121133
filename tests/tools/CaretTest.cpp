#include "tools/TextRig.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog\nand runs far away");

struct Texts {
    SavedTextPackage saved{twoCellChainPackage(sample)};
    TextRig rig{saved.package};

    int paints() const { return static_cast<int>(rig.journal.entries.count(QStringLiteral("paint"))); }
    // Beats as the ticker's posted tick runs them on the UI thread, then the caret paints they
    // posted; the caret's phase after each beat.
    QString beats(int n)
    {
        QString phases;
        for (int i = 0; i < n; ++i) {
            rig.window.tick();
            const TextSelection* sel = rig.sel();
            phases += sel && sel->cursor().isVisible() ? QLatin1Char('V') : QLatin1Char('-');
        }
        rig.flush();
        return phases;
    }
};

TEST(Caret, ShowsTwentyBeatsHidesTwentyAndPaintsOnlyAtEachToggle)
{
    Texts t;
    t.rig.click(t.rig.atChar(6));
    t.rig.flush();
    t.rig.journal.clear();
    // The caret came on at the press with one beat of its own.
    EXPECT_EQ(t.beats(80), QString(19, QLatin1Char('V')) + QString(20, QLatin1Char('-')) + QString(20, QLatin1Char('V'))
            + QString(20, QLatin1Char('-')) + QLatin1Char('V'));
    EXPECT_EQ(t.paints(), 4);
    // The blink marks the caret's line alone.
    QStringList marked = t.rig.journal.entries.filter(QStringLiteral("dirty"));
    EXPECT_EQ(marked.size(), 4);
    marked.removeDuplicates();
    EXPECT_EQ(marked.size(), 1);
}

TEST(Caret, NoCaretPaintFromThePressToTheRelease)
{
    Texts t;
    TextRig& rig = t.rig;
    rig.press(rig.atChar(6));
    ASSERT_NE(rig.sel(), nullptr);
    EXPECT_TRUE(rig.sel()->busy());
    rig.flush();
    rig.journal.clear();
    t.beats(45); // two toggles posted, both dropped
    EXPECT_EQ(t.paints(), 0);
    rig.release(rig.atChar(6));
    EXPECT_FALSE(rig.sel()->busy());
    rig.flush();
    rig.journal.clear();
    t.beats(20);
    EXPECT_EQ(t.paints(), 1);
}

TEST(Caret, APaintPostedForASelectionThatWentDoesNothing)
{
    Texts t;
    TextRig& rig = t.rig;
    rig.click(rig.atChar(6));
    rig.flush();
    std::weak_ptr<Tooltip> gone = rig.sel()->sharedTip();
    rig.window.repaintAndPaintCaret(std::static_pointer_cast<TextSelection>(rig.sel()->sharedTip()));
    // Left for the book selection, then every command that still held it dropped.
    rig.key(27);
    rig.opMan().markSaved();
    ASSERT_TRUE(gone.expired());
    rig.journal.clear();
    rig.flush();
    EXPECT_EQ(t.paints(), 0);
    // Nor does one posted while no book is open.
    rig.click(rig.atChar(6));
    rig.window.repaintAndPaintCaret(std::static_pointer_cast<TextSelection>(rig.sel()->sharedTip()));
    rig.window.open = false;
    rig.journal.clear();
    rig.flush();
    EXPECT_EQ(t.paints(), 0);
}

TEST(Caret, IsHiddenOnARunAndComesBackOnACaret)
{
    Texts t;
    TextRig& rig = t.rig;
    rig.drag(rig.atChar(4), rig.atChar(9));
    rig.type(QStringLiteral("s"));
    EXPECT_TRUE(rig.sel()->cursor().isOn());
    EXPECT_TRUE(rig.sel()->cursor().isVisible());
    // A paste leaves the pasted run selected: no caret.
    rig.board.setText(QStringLiteral("run"));
    rig.paste();
    EXPECT_FALSE(rig.sel()->isMerged());
    EXPECT_FALSE(rig.sel()->cursor().isOn());
    rig.right();
    EXPECT_TRUE(rig.sel()->cursor().isOn());
}

} // namespace
} // namespace varnel::testing
