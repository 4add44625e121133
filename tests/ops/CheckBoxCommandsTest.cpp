/*
 * Clicks check boxes through the press handler of a real tool and checks what lands on its undo
 * list. A click counts when the finder gives the pressed box back at the release point; a loose
 * box then records a CheckBoxOperation and a member of a radio group a RadioGroupOperation. The
 * tests follow the values through undo and redo, down to the identity of the value object. The
 * last test runs the operation without a handler and watches an expression that reads the box.
 */
#include "ops/PartOpsFixtures.h"
#include "ops/TextOpsFixtures.h"
#include "select/TipFixtures.h"

#include "doc/CheckBox.h"
#include "doc/Group.h"
#include "expr/Value.h"
#include "ops/CheckBoxOperations.h"
#include "select/PressHandlers.h"
#include "text/ExpToken.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The value may be of any data type, not just a Bool, which lets the tests start from undefined, a
// number or a text.
std::shared_ptr<CheckBox> box(const QString& name, std::shared_ptr<DataType> value)
{
    auto b = std::make_shared<CheckBox>();
    b->name(name);
    b->value(std::move(value));
    return b;
}

// A handler of a press on the box in the current state of a real tool; the finder answers the box
// under the release point: `target` at x < 100, none beyond.
struct Click {
    TipRig rig;
    std::shared_ptr<CheckBox> target;

    explicit Click(std::shared_ptr<CheckBox> b)
        : target(std::move(b))
    {
    }
    // Builds a new handler for each press, then drags and releases at the same x. The finder reads
    // `target` when it is called, so a test can put another box under the pointer between two
    // releases.
    void release(std::shared_ptr<CheckBox> pressed, double x)
    {
        CheckBoxHandler handler(&rig.current(), &rig.tool(), std::move(pressed),
                                [this](double atX, double) { return atX < 100 ? target : nullptr; });
        handler.mouseDragged(x, 0, anyPress());
        handler.mouseReleased(x, 0, anyPress());
    }
};

TEST(CheckBoxCommands, AReleaseOffThePressedBoxRecordsNothing)
{
    const auto pressed = box(QStringLiteral("b"), Bool::FALSE());
    Click c(pressed);
    c.release(pressed, 500); // dragged off: nothing under the pointer
    c.target = box(QStringLiteral("other"), Bool::FALSE());
    c.release(pressed, 10); // onto another box
    EXPECT_TRUE(c.rig.recorded().isEmpty());
    EXPECT_FALSE(pressed->isChecked());

    // The same box pressed and released on does record, which shows that the empty list above came
    // from the release point and not from the setup.
    c.target = pressed;
    c.release(pressed, 10);
    EXPECT_EQ(c.rig.recorded(), QStringList{"CheckBoxOperation"});
    EXPECT_TRUE(pressed->isChecked());
}

// Only the Bool true counts as checked. The number 3 and the text "yes" are unchecked before the
// click and become checked by it, so undo cannot rebuild them from a flag and has to keep the old
// object.
TEST(CheckBoxCommands, AClickTogglesAndUndoGivesTheExactFormerValueBack)
{
    struct Case {
        const char* name;
        std::shared_ptr<DataType> value;
        bool checkedAfter;
    };
    const Case cases[] = {
        {"undefined", Undefined::instance(), true},
        {"false", Bool::FALSE(), true},
        {"true", Bool::TRUE(), false},
        {"a number", Double::make(3), true},
        {"a text", Text::make(QStringLiteral("yes")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Box and tool are new for each case, so the undo below meets the one step of this case.
        const auto b = box(QStringLiteral("b"), c.value);
        Click click(b);
        click.release(b, 10);
        EXPECT_EQ(b->isChecked(), c.checkedAfter);
        click.rig.opMan().undo();
        EXPECT_EQ(b->value(), c.value); // the very object
        click.rig.opMan().redo();
        EXPECT_EQ(b->isChecked(), c.checkedAfter);
    }
}

// Three members and one member that is not a check box, loaded with two checked.
struct Radio {
    std::shared_ptr<RadioGroup> group = std::make_shared<RadioGroup>();
    std::shared_ptr<CheckBox> a = box(QStringLiteral("a"), Bool::TRUE());
    std::shared_ptr<CheckBox> b = box(QStringLiteral("b"), Bool::FALSE());
    std::shared_ptr<CheckBox> c = box(QStringLiteral("c"), Bool::TRUE());

    // The stray part sits between a and b, so a member's index in the group differs from its index
    // among the check boxes. Adding c does not uncheck a: two checked members stay as they were
    // loaded.
    Radio()
    {
        group->add(a);
        group->add(namedRect(QStringLiteral("stray")));
        group->add(b);
        group->add(c);
    }
    // Joins the names of the checked boxes in the order a, b, c, so "ac" means that a and c are
    // checked and b is not.
    QString checked() const
    {
        QString out;
        for (const auto& m : {a, b, c})
            out += m->isChecked() ? m->name() : QString();
        return out;
    }
};

TEST(CheckBoxCommands, ARadioClickChecksOneMemberAndUndoRestoresTheGroupAsRead)
{
    Radio r;
    Click click(r.b);
    click.release(r.b, 10);
    EXPECT_EQ(click.rig.recorded(), QStringList{"RadioGroupOperation"});
    EXPECT_EQ(r.checked(), QStringLiteral("b"));
    // The cast is not checked at run time; the recorded name compared above tells that the top
    // step has this type.
    auto op = std::static_pointer_cast<RadioGroupOperation>(click.rig.opMan().top());
    ASSERT_EQ(op->oldValues().size(), 3u); // the stray part is left out
    // Index 1 is b, although b is the third child of the group, because the list of old values
    // skips the stray part.
    EXPECT_EQ(op->oldValues()[1].first, r.b);

    // Undo brings back both former checks, "ac", and not a tidied state with a single one.
    click.rig.opMan().undo();
    EXPECT_EQ(r.checked(), QStringLiteral("ac"));
    click.rig.opMan().redo();
    EXPECT_EQ(r.checked(), QStringLiteral("b"));
}

// A click on a member that is already checked does not clean up the group: c stays checked beside
// a. The step is still recorded, so undo and redo have to cope with one that has nothing to
// change.
TEST(CheckBoxCommands, ClickingTheCheckedRadioMemberRecordsAStepThatChangesNothing)
{
    Radio r;
    Click click(r.a);
    click.release(r.a, 10);
    EXPECT_EQ(click.rig.recorded(), QStringList{"RadioGroupOperation"});
    EXPECT_EQ(r.checked(), QStringLiteral("ac"));
    click.rig.opMan().undo();
    click.rig.opMan().redo();
    EXPECT_EQ(r.checked(), QStringLiteral("ac"));
}

TEST(CheckBoxCommands, ACellReadingTheBoxIsReEvaluatedOnEveryRun)
{
    TextView text(QString{});
    const auto b = box(QStringLiteral("b"), Bool::FALSE());
    // The box goes onto the page that holds the text, so that the expression can find it by its
    // name b.
    text.chain.page->add(b);
    auto reader = ExpToken::make(QStringLiteral("b ? 1 : 2"), plainStyle());
    appendTokens(text.chain, {reader});
    text.chain.reflow();
    // Comes after the box and the token are both in place, and before the token's text is first
    // read.
    b->addYourExp(*text.chain.pack);
    const QString unchecked = reader->string();
    // The box is unchecked, so the condition picks the second branch, 2, which is shown with two
    // decimals.
    EXPECT_EQ(unchecked, QStringLiteral("2.00"));

    auto op = std::make_shared<CheckBoxOperation>(text.view.tip, b);
    op->exec();
    const QString checked = reader->string();
    // Requires just a different text here; the redo below must then give exactly this one again.
    EXPECT_NE(checked, unchecked);
    op->undo();
    EXPECT_EQ(reader->string(), unchecked);
    op->redo();
    EXPECT_EQ(reader->string(), checked);
}

} // namespace
} // namespace varnel::testing
