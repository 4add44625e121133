/*
 * Tests the tool bar as a container: the order in which a refresh reaches its controls, how gaps
 * and margins place them, and how labels get their size. The window passes updateUI to the bar,
 * which passes it to its controls in the order they were added. The controls used here replace
 * their refresh with a note in a shared journal. Layout checks read the widgets' geometry
 * directly, so a bar has to be given a size and its layout activated first.
 */
#include "ControlFixtures.h"

#include "controls/FX_AppToolBar.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

#include <QLayout>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Each control kind of a tool bar, noting its refresh by name.
template <class Base> class Noted : public Base {
public:
    // Takes the journal first and forwards the rest to the base class unchanged. The journal is
    // held by reference and must outlive the control.
    template <class... Args>
    Noted(QStringList& journal, Args&&... args)
        : Base(std::forward<Args>(args)...)
        , journal_(journal)
    {
    }
    // Replaces the base refresh completely, so the controls change nothing but the journal. The
    // this-> is needed because name() comes from a base class that depends on the template
    // parameter.
    void updateUI() override { journal_.append(this->name()); }

private:
    QStringList& journal_;
};

class NotedButton final : public Noted<FX_AbsButtonAction> {
public:
    NotedButton(QStringList& journal, CountingWindow& window, const char* name)
        : Noted(journal, &window, QString::fromLatin1(name), nullptr, 1, std::nullopt)
    {
    }
};

class NotedSpinner final : public Noted<FX_AbsSpinner> {
public:
    NotedSpinner(QStringList& journal, CountingWindow& window)
        : Noted(journal, &window, 155)
    {
    }
    // Does nothing, so a change of the spinner's value can't add to the journal.
    void changed(int32_t, int32_t) override {}
};

TEST(ToolBar, RefreshesItsControlsInOrderAndNeverTheGaps)
{
    CountingWindow window;
    QStringList journal;
    auto bar = std::make_shared<FX_AppToolBar>(QStringLiteral("Bottom Panel"), Qt::Horizontal);
    bar->addButton(std::make_shared<NotedButton>(journal, window, "first"));
    bar->addToolbarSeparatorHorz(24);
    bar->addLabel(std::make_shared<Noted<FX_AppLabel>>(
        journal, &window, QStringLiteral("Columns"), nullptr, QStringLiteral("Columns")));
    bar->addSpinnerToToolbar(std::make_shared<NotedSpinner>(journal, window));
    bar->addToolbarGrowableSeparator();
    bar->addWriteableTextToToolbar(std::make_shared<Noted<FX_ReadOnlyTextField>>(
        journal, &window, QStringLiteral("Page From"), 440, std::nullopt));
    bar->addWriteableTextToToolbar(std::make_shared<Noted<FX_WritableTextField>>(
        journal, &window, QStringLiteral("Field"), 441, std::nullopt));
    window.add(bar);

    window.updateUI();
    // The entry with spaces around it is the spinner's own name, which tells it apart from the
    // label just before it.
    EXPECT_EQ(journal, QStringList({ "first", "Columns", " Columns ", "Page From", "Field" }));
    EXPECT_EQ(bar->actions().size(), 5u);
    // Five controls and two gaps make seven layout items, while actions() holds the controls
    // alone.
    EXPECT_EQ(bar->layout()->count(), 7);
    EXPECT_EQ(bar->layout()->spacing(), 3);
    EXPECT_EQ(bar->layout()->contentsMargins(), QMargins(3, 3, 3, 3));
    EXPECT_EQ(bar->actions().front()->win(), &window);
    // A field keeps the editability it was built with.
    const auto fields = bar->actions();
    // The indexes follow the order of adding: 2 is the spinner, 3 the read-only field and 4 the
    // writable one. The casts are unchecked, so adding a control in front means changing them.
    EXPECT_TRUE(static_cast<QLineEdit*>(fields[3]->fxNode())->isReadOnly());
    EXPECT_FALSE(static_cast<QLineEdit*>(fields[4]->fxNode())->isReadOnly());
    EXPECT_EQ(fields[2]->fxNode()->size(), QSize(120, 28));
    EXPECT_EQ(fields[4]->fxNode()->size(), QSize(40, 28));
    // The window shares ownership of the bar, and the journal, declared later, is destroyed before
    // the window. Letting go of both holders here keeps the controls from outliving the journal
    // they refer to.
    window.removeAll();
    bar.reset();
    flushDeletes();
}

TEST(ToolBar, AGrowingGapPushesWhatFollowsToTheEnd)
{
    CountingWindow window;
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        SCOPED_TRACE(orientation);
        QStringList journal;
        FX_AppToolBar bar(QStringLiteral("Strip"), orientation);
        auto first = std::make_shared<NotedButton>(journal, window, "first");
        auto last = std::make_shared<NotedButton>(journal, window, "last");
        first->setSquare(32);
        last->setSquare(32);
        bar.addButton(first);
        bar.addToolbarGrowableSeparator();
        bar.addButton(last);
        const bool across = orientation == Qt::Horizontal;
        // 400 pixels along the bar is far more than two 32 pixel buttons need, so the growing gap
        // has space to fill.
        bar.box()->resize(across ? 400 : 44, across ? 44 : 400);
        bar.box()->show();
        // Applies the layout at once, because otherwise the geometry would wait for the event
        // loop, which doesn't run here.
        bar.layout()->activate();
        const QRect a = first->button()->geometry(), b = last->button()->geometry();
        EXPECT_EQ(across ? a.left() : a.top(), 3);
        // QRect's right() and bottom() name the last pixel inside, so a margin of 3 in a length of
        // 400 ends the button at 396.
        EXPECT_EQ(across ? b.right() : b.bottom(), 400 - 3 - 1);
        bar.box()->hide();
        flushDeletes();
    }
}

TEST(ToolBar, ALabelIsItsPreferredSizeOnceAddedAndNothingBefore)
{
    CountingWindow window;
    auto label
        = std::make_shared<FX_AppLabel>(&window, QStringLiteral("Basic"), nullptr, QStringLiteral("Basic"));
    label->prefWidth(32);
    label->prefHeight(30);
    // prefWidth and prefHeight only store the wish. The widget takes the size when addLabel puts
    // it in a bar.
    EXPECT_EQ(label->label()->size(), QSize(0, 0));
    label->setFontSize(12);
    EXPECT_TRUE(label->label()->font().bold());
    EXPECT_FALSE(label->label()->font().italic());
    EXPECT_EQ(label->label()->font().pixelSize(), 12);
    EXPECT_EQ(label->label()->alignment(), Qt::AlignBottom | Qt::AlignHCenter);
    FX_AppToolBar bar(QStringLiteral("Left Panel"), Qt::Vertical);
    bar.addLabel(label);
    EXPECT_EQ(label->label()->size(), QSize(32, 30));
    flushDeletes();
}

// A text wider than its label widens the label in a column, where nothing sits beside it; in a
// row the label keeps its width, or every control after it would move.
TEST(ToolBar, ALabelInAColumnTakesTheWidthItsTextNeeds)
{
    CountingWindow window;
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        SCOPED_TRACE(orientation);
        const QString text = QStringLiteral("Paragraph");
        auto label = std::make_shared<FX_AppLabel>(&window, text, nullptr, text);
        label->prefWidth(32);
        label->prefHeight(30);
        label->setFontSize(12);
        FX_AppToolBar bar(QStringLiteral("Strip"), orientation);
        bar.addLabel(label);
        const int needed = label->label()->sizeHint().width();
        // If the text fitted in 32 pixels, the row and the column would expect the same width and
        // the test would show nothing.
        ASSERT_GT(needed, 32);
        EXPECT_GE(needed, label->label()->fontMetrics().horizontalAdvance(text));
        // Only the width depends on the direction: a column uses the width the text needs, a row
        // keeps 32, and the height is 30 in both.
        EXPECT_EQ(label->label()->size(), QSize(orientation == Qt::Vertical ? needed : 32, 30));
        flushDeletes();
    }
}

} // namespace
} // namespace varnel::testing
