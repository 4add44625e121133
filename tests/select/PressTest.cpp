/*
 * Drives whole presses, drags and releases through the tool and checks which selection state is
 * current afterwards and how many operations were recorded. A press starts at the book selection,
 * which may hand over to a marquee of parts, a page selection or text; the following drag and
 * release then go to whichever state has become current. PressRig sets up the page, its parts and
 * the conversion from page to display coordinates. The later tests call the commands of the book
 * and page selections directly and undo them, to show that each change is one step.
 */
#include "select/PartSelFixtures.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "expr/Security.h"
#include "ops/OperationsManager.h"
#include "ops/ZoomOperations.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The literal is too large for int32_t, so it is written unsigned and cast to the signed value
// with the same bits, the form in which the recorded colours are compared.
constexpr int32_t selectionArgb = static_cast<int32_t>(0xFFC0F0F0u);

// One page in the one-page view with the real book selection as the default state, holding two
// rectangles apart and a check box.
struct PressRig {
    // The parts have initialisers of their own, so they exist by the time this body runs. Code
    // CBS1 lets a press toggle the box; tests for a box that may not be clicked replace it.
    PressRig(int pages = 1)
        : rig(1, pages, true)
    {
        for (const auto& p : std::initializer_list<std::shared_ptr<Part>> { a, b, box })
            rig.page(0)->add(p);
        box->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS1")));
    }
    // Turns page coordinates into the display coordinates that mouse events carry. The page's own
    // transform is added to its stack first, so that x and y count from the page's edge: at(200,
    // -5) is five points above the top of the page.
    std::pair<double, double> at(double x, double y, int page = 0) const
    {
        auto stack = rig.page(page)->stackDispYesRotation();
        rig.page(page)->setTransformChild(*stack);
        const auto p = stack->point(x, y);
        return { p->x(), p->y() };
    }
    // The cast is valid because the rig is built with true as its third argument, which makes the
    // real book selection the default state.
    BookSelection& book() const { return static_cast<BookSelection&>(*rig.tool().defaultTip()); }
    Tooltip* current() const { return rig.tool().current(); }
    // The current state is looked up anew for each event. When a press switches from the book
    // selection to a marquee, the drag and the release reach the marquee, so a reference kept from
    // before the press would be the wrong receiver.
    void press(std::pair<double, double> p, const CoreMouseEvent& e = {}) { current()->mousePressed(p.first, p.second, e); }
    void drag(std::pair<double, double> p) { current()->mouseDragged(p.first, p.second, {}); }
    void release(std::pair<double, double> p, const CoreMouseEvent& e = {}) { current()->mouseReleased(p.first, p.second, e); }
    // The top index counts from zero and is -1 while nothing is recorded, which makes this 0.
    int steps() const { return rig.opMan().topIndex() + 1; }

    SelRig rig;
    std::shared_ptr<RectPart> a = rectPart(20, 20, 80, 60);
    std::shared_ptr<RectPart> b = rectPart(200, 20, 260, 60);
    std::shared_ptr<CheckBox> box = checkBox(300, 200, 320, 220);
};

// --- what each press records ---

struct RecordCase {
    // The name also chooses the branch in the test. A name without a branch would run only the
    // closing checks, with no press made.
    const char* name;
    int steps;             // recorded afterwards
    const char* current;   // short name of the state current afterwards
};

class PressRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PressRecords, EachPressRecordsWhatItChanged)
{
    const QString name = QString::fromLatin1(GetParam().name);
    PressRig t;
    if (name == QStringLiteral("outline, still")) {
        // A's left edge is at x = 20, so this is two points outside it and still close enough to
        // pick its outline.
        t.press(t.at(18, 40));
        EXPECT_EQ(t.steps(), 1); // the switch, at the press
        t.release(t.at(18, 40));
        EXPECT_EQ(t.a->rect()->rectString(), RectDouble(20, 20, 80, 60).rectString());
    } else if (name == QStringLiteral("outline, moved")) {
        // The drag goes by (10, 5), so the rectangle moves from (20, 20, 80, 60) to (30, 25, 90,
        // 65). The switch to the marquee and the move are separate steps, hence two in the table.
        t.press(t.at(18, 40));
        t.drag(t.at(28, 45));
        t.release(t.at(28, 45));
        EXPECT_EQ(t.a->rect()->rectString(), RectDouble(30, 25, 90, 65).rectString());
    } else if (name == QStringLiteral("band over parts")) {
        // The band last dragged runs from (10, 10) to (230, 50). It touches A and B without
        // enclosing them, since both reach down to 60, and that agrees with the count of two. The
        // release point (400, 400) lies beyond the check box as well, which is not counted.
        t.press(t.at(10, 10));
        t.drag(t.at(150, 50));
        EXPECT_EQ(t.steps(), 0); // nothing before the release
        t.drag(t.at(230, 50));
        t.release(t.at(400, 400));
        auto& m = static_cast<Marquee&>(*t.current());
        ASSERT_EQ(m.count(), 2);
        EXPECT_EQ(m.member(0)->part(), t.a);
        EXPECT_EQ(m.primarySelection()->part(), t.a);
    } else if (name == QStringLiteral("band over nothing")) {
        // This area is clear of all three parts. The book selection stays current and keeps its
        // band handler even after the release.
        t.press(t.at(100, 150));
        t.drag(t.at(150, 190));
        t.release(t.at(150, 190));
        EXPECT_EQ(t.book().mouseHandler()->shortName(), QStringLiteral("MarqueeHandler"));
    } else if (name == QStringLiteral("click on empty canvas")) {
        t.press(t.at(100, 150));
        t.release(t.at(100, 150));
    } else if (name == QStringLiteral("page border")) {
        t.press(t.at(200, -5));
        EXPECT_EQ(static_cast<PageSelection&>(*t.current()).selectedPage(), t.rig.page(0));
        t.release(t.at(200, -5));
    } else if (name == QStringLiteral("inside the selected page")) {
        // Once a page is selected, a press inside it goes to the page handler. The point on A's
        // outline that would pick A from the book selection picks nothing here and records no
        // step.
        t.press(t.at(200, -5));
        t.release(t.at(200, -5));
        t.press(t.at(18, 40)); // on a part too
        t.release(t.at(18, 40));
        EXPECT_EQ(static_cast<Selection&>(*t.current()).mouseHandler()->shortName(), QStringLiteral("PageHandler"));
        EXPECT_EQ(t.steps(), 1); // only the page switch before
        return;
    } else if (name == QStringLiteral("ctrl+click on one part")) {
        // The first click selects A. The second, with ctrl held at both press and release, adds B,
        // whose left edge is at x = 200. Deciding at the release leaves the press free of any
        // recorded step.
        t.press(t.at(18, 40));
        t.release(t.at(18, 40));
        t.press(t.at(198, 40), ctrlEvent());
        EXPECT_EQ(t.steps(), 1); // the toggle waits for the release
        t.release(t.at(198, 40), ctrlEvent());
        EXPECT_EQ(static_cast<Marquee&>(*t.current()).count(), 2);
        EXPECT_EQ(t.steps(), 2);
        return;
    }
    EXPECT_EQ(t.steps(), GetParam().steps);
    // Two branches return before this point because they have made their own checks of the steps.
    EXPECT_EQ(t.current()->shortName(), QString::fromLatin1(GetParam().current));
    // Selection switches never make the package need saving; only the move does.
    EXPECT_EQ(t.rig.opMan().isModified(), name == QStringLiteral("outline, moved"));
}

INSTANTIATE_TEST_SUITE_P(Table, PressRecords, ::testing::Values(
    RecordCase{"outline, still", 1, "Marquee"},
    RecordCase{"outline, moved", 2, "Marquee"},
    RecordCase{"band over parts", 1, "Marquee"},
    RecordCase{"band over nothing", 0, "BookSelection"},
    RecordCase{"click on empty canvas", 0, "BookSelection"},
    RecordCase{"page border", 1, "PageSelection"},
    RecordCase{"inside the selected page", 1, "PageSelection"},
    RecordCase{"ctrl+click on one part", 2, "Marquee"}),
    [](const auto& info) {
        std::string s = info.param.name;
        // Each character that a test name may not hold becomes an underscore, so "outline, still"
        // turns into "outline__still". The cast matters because isalnum is undefined for negative
        // values, which a plain char can have.
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// The band from (10, 10) to (100, 70) encloses A and stays clear of B. Dragging from the lower
// right corner gives a second corner smaller than the first, so the two must be put in order
// before parts are compared with the band.
TEST(BandPress, EitherWayRoundSelectsTheSameParts)
{
    for (const bool reversed : { false, true }) {
        PressRig t;
        const auto from = reversed ? t.at(100, 70) : t.at(10, 10);
        const auto to = reversed ? t.at(10, 10) : t.at(100, 70);
        t.press(from);
        t.drag(to);
        t.release(to);
        ASSERT_EQ(t.current()->shortName(), QStringLiteral("Marquee")) << reversed;
        EXPECT_EQ(static_cast<Marquee&>(*t.current()).member(0)->part(), t.a);
    }
}

// The press at x = 82 is two points from A's right edge at 80 and two from the new part's left
// edge at 84. Neither is preferred, so the press goes on to start a band, and a release without a
// drag then records nothing.
TEST(BandPress, TwoOutlinesNearThePressPickNoPartAndStartABand)
{
    PressRig t;
    const auto c = rectPart(84, 20, 120, 60); // its left edge 4 points right of A's right edge
    t.rig.page(0)->add(c);
    t.press(t.at(82, 40));
    EXPECT_EQ(t.current(), &t.book());
    auto* band = static_cast<MarqueeHandler*>(t.book().mouseHandler());
    EXPECT_TRUE(band->bandActive());
    t.release(t.at(82, 40));
    EXPECT_EQ(t.steps(), 0);
}

TEST(BandPress, EveryDragStepMarksBothBandsAndPaintsAtOnce)
{
    PressRig t;
    t.press(t.at(100, 150));
    // Cleared after the press, so that the entries belong to this one drag. The areas to repaint
    // have to be marked before the paint, which is why the paint must come last and only once.
    t.rig.journal.clear();
    t.drag(t.at(110, 160));
    const QStringList& e = t.rig.journal.entries;
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e.last(), QStringLiteral("paint"));
    EXPECT_EQ(e.count(QStringLiteral("paint")), 1);
    EXPECT_GE(e.size(), 5);
    // The band is drawn 2 pixels wide in the selection colour while the press lasts.
    RecordingGraphicContext gc;
    // Painted through the tool, as the view would do it, so the check covers the current state's
    // handler. The band must be gone once the release has ended the press.
    t.rig.tool().paint(gc, RectDouble(0, 0, 1000, 800));
    const auto frames = gc.callsOf(QStringLiteral("drawRectFrameDisp"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].argb, selectionArgb);
    t.release(t.at(110, 160));
    RecordingGraphicContext after;
    t.rig.tool().paint(after, RectDouble(0, 0, 1000, 800));
    EXPECT_TRUE(after.callsOf(QStringLiteral("drawRectFrameDisp")).empty());
}

// The book selection began the press that picked A. Undoing the pick makes it current again, and
// it must not draw a band left over from that press.
TEST(BandPress, NoMarkIsLeftOnceTheBookSelectionIsBackAfterAPick)
{
    PressRig t;
    t.press(t.at(18, 40));
    t.release(t.at(18, 40));
    t.rig.tool().undoAction();
    ASSERT_EQ(t.current(), &t.book());
    RecordingGraphicContext gc;
    t.rig.tool().paint(gc, RectDouble(0, 0, 1000, 800));
    EXPECT_TRUE(gc.callsOf(QStringLiteral("drawRectFrameDisp")).empty());
}

TEST(BandPress, APickedPartsPressInstallsNoCurrentHandle)
{
    PressRig t;
    t.press(t.at(18, 40));
    // The press that picks A also installs a drag handler on the new marquee, which the cast
    // relies on. The handler remembers that this press made the selection, and a release without
    // movement therefore leaves the marquee current.
    auto* drag = static_cast<PointHandler*>(static_cast<Marquee&>(*t.current()).mouseHandler());
    EXPECT_TRUE(drag->selectedOnPress());
    t.release(t.at(18, 40));
    // A still click of the press that selected the part makes no handle current.
    EXPECT_EQ(t.current()->shortName(), QStringLiteral("Marquee"));
}

// --- access levels ---

struct LevelCase {
    const char* level;
    const char* afterOutline; // state current after a press on A's outline
    const char* afterBorder;  // after a press on the page border
};

class PressLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PressLevels, TheAccessLevelIsReadAtEveryPress)
{
    // The level is changed after the rig and its states were built. The expected results hold only
    // if each press asks for it again instead of using a value kept from construction.
    PressRig t;
    const QString level = QString::fromLatin1(GetParam().level);
    // Any name other than Full or Filler gives the reader level.
    t.rig.window.level = level == QStringLiteral("Full") ? AppSecurity::full()
        : level == QStringLiteral("Filler")              ? AppSecurity::filler()
                                                         : AppSecurity::reader();
    t.press(t.at(18, 40));
    t.release(t.at(18, 40));
    EXPECT_EQ(t.current()->shortName(), QString::fromLatin1(GetParam().afterOutline));
    // Returns to the default state so that the second press also starts from the book selection.
    // For the lower levels the first press has left that state current.
    t.rig.tool().pop();
    t.press(t.at(200, -5));
    t.release(t.at(200, -5));
    EXPECT_EQ(t.current()->shortName(), QString::fromLatin1(GetParam().afterBorder));
}

INSTANTIATE_TEST_SUITE_P(Levels, PressLevels, ::testing::Values(
    LevelCase{"Full", "Marquee", "PageSelection"},
    LevelCase{"Filler", "BookSelection", "BookSelection"},
    LevelCase{"Reader", "BookSelection", "BookSelection"}));

// --- the book selection ---

TEST(BookSelectionPress, ACheckBoxThatMayBeClickedTogglesOnReleaseOnlyOnTheSameBox)
{
    // The press on the box only installs the handler. The toggle and its recorded step come at the
    // release, and only when that is over the same box; (100, 150) is empty canvas, so letting go
    // there gives the press up.
    for (const bool sameBox : { true, false }) {
        PressRig t;
        const bool before = t.box->isChecked();
        t.press(t.at(310, 210));
        EXPECT_EQ(t.book().mouseHandler()->shortName(), QStringLiteral("CheckBoxHandler"));
        t.release(sameBox ? t.at(310, 210) : t.at(100, 150));
        EXPECT_EQ(t.box->isChecked(), sameBox ? !before : before) << sameBox;
        EXPECT_EQ(t.current(), &t.book());
        EXPECT_EQ(t.steps(), sameBox ? 1 : 0);
    }
}

TEST(MarqueePressOnACheckBox, TogglesOnReleaseOnlyOnTheSameBox)
{
    for (const bool sameBox : { true, false }) {
        PressRig t;
        t.press(t.at(18, 40)); // select A first
        t.release(t.at(18, 40));
        // This reference stays usable because a press on a check box does not replace the marquee,
        // which the last check in the loop confirms. It needs to be taken after the press that
        // selects A.
        auto& m = static_cast<Marquee&>(*t.current());
        const bool before = t.box->isChecked();
        t.press(t.at(310, 210));
        EXPECT_EQ(m.mouseHandler()->shortName(), QStringLiteral("CheckBoxHandler"));
        t.release(sameBox ? t.at(310, 210) : t.at(100, 150));
        EXPECT_EQ(t.box->isChecked(), sameBox ? !before : before) << sameBox;
        EXPECT_EQ(t.current(), &m);
    }
}

// With these codes the press passes on to the later steps. Only the handler is checked, since what
// the press does next is of no concern here.
TEST(BookSelectionPress, ACheckBoxThatMayNotBeClickedFallsThrough)
{
    for (const char* code : { "CBS4", "CBS5", "CBS6" }) {
        PressRig t;
        t.box->security(CheckboxSecurity::securityForCode(QString::fromLatin1(code)));
        t.press(t.at(310, 210));
        EXPECT_NE(t.book().mouseHandler()->shortName(), QStringLiteral("CheckBoxHandler")) << code;
        t.release(t.at(310, 210));
    }
}

TEST(BookSelectionPress, TextComesBeforePagesAndParts)
{
    PressRig t;
    auto text = std::make_shared<StandInTip>(t.rig.journal, QStringLiteral("text"));
    const auto onToken = t.at(18, 40); // also on A's outline
    t.rig.tool().textHandlerFactory([text, onToken] {
        // The double claims just the one point, compared exactly. That works because the very same
        // pair is passed to the press, with no calculation in between. The factory builds a new
        // handler at each call, while the state it leads to is shared.
        return std::make_shared<TextPressDouble>(
            [onToken](double x, double y) { return x == onToken.first && y == onToken.second; }, text);
    });
    t.press(onToken);
    EXPECT_EQ(t.current(), text.get());
    EXPECT_EQ(t.steps(), 1);
    // Leaves the text state so that the next press starts at the book selection again.
    t.rig.tool().pop();
    // Elsewhere the text step declines and the part step picks.
    t.press(t.at(198, 40));
    t.release(t.at(198, 40));
    EXPECT_EQ(t.current()->shortName(), QStringLiteral("Marquee"));
}

TEST(BookSelectionPress, APageBorderComesBeforeAPartOutline)
{
    PressRig t;
    const auto c = rectPart(100, 2, 150, 40); // its top edge 2 points inside the page
    t.rig.page(0)->add(c);
    // The point is two units above the page's top edge and four above the part's. The page step
    // runs before the part step, so the page is selected.
    t.press(t.at(120, -2));
    EXPECT_EQ(t.current()->shortName(), QStringLiteral("PageSelection"));
}

TEST(BookSelectionCommands, RenameRecordsOnlyANewName)
{
    PressRig t;
    // Copied out before the changes, because it is the name that the undo must bring back at the
    // end.
    const QString name = *t.book().nameOfSelection();
    t.book().nameEnterPressed(name);
    EXPECT_EQ(t.steps(), 0);
    t.book().nameEnterPressed(QStringLiteral("Other"));
    EXPECT_EQ(t.steps(), 1);
    EXPECT_EQ(t.rig.book->name(), QStringLiteral("Other"));
    t.rig.tool().undoAction();
    EXPECT_EQ(t.rig.book->name(), name);
}

TEST(BookSelectionCommands, DeleteNeedsASecondBookAndCopyPutsTheBook)
{
    PressRig t;
    // A book without a package cannot be deleted, nor can the only book of one. Adding a second
    // book to the package is what makes it possible.
    EXPECT_FALSE(t.book().canDelete());
    auto pack = CorePackage::brandNew(nullptr);
    pack->add(t.rig.book);
    EXPECT_FALSE(t.book().canDelete()); // its package's only book
    pack->add(CoreBook::brandNew());
    EXPECT_TRUE(t.book().canDelete());
    t.book().copyAction();
    EXPECT_EQ(t.rig.board.puts, QStringList { QStringLiteral("book") });
    EXPECT_EQ(t.book().parentPrimaryTip(), nullptr);
    // The text value sets are the book's own.
    EXPECT_EQ(t.book().fontSizeSet().size(), t.rig.book->fontSizeSet().size());
    EXPECT_GE(t.book().fontNameSet().size(), 1u);
    EXPECT_EQ(t.book().newClone(), nullptr);
}

// --- the page selection ---

struct PageCase {
    const char* name;
    int pages;    // of the book
    // Counted from zero, so 2 of 3 pages is the last.
    int selected; // the page selected
};

class PageCommands : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageCommands, ActOnTheSelectedPageAndUndo)
{
    const auto& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    PressRig t(c.pages);
    // A copy of the page list from before the command, for comparison after the undo.
    const auto pages = t.rig.book->pages();
    auto sel = PageSelection::make(&t.rig.tool(), pages.at(c.selected));
    t.rig.tool().execChangeTipOperation(sel);
    // Selecting the page is itself a step. Counting starts after it, so that the command alone
    // accounts for the difference.
    const int before = t.steps();
    const auto page = pages.at(c.selected);
    if (name == QStringLiteral("add")) {
        // The new page goes in front of the selected one, which moves from index 0 to 1 and stays
        // selected.
        sel->addPageAction();
        EXPECT_EQ(t.rig.book->pages().size(), pages.size() + 1);
        EXPECT_EQ(t.rig.book->pages().indexOf(page), c.selected + 1);
        EXPECT_EQ(sel->selectedPage(), page);
    } else if (name == QStringLiteral("delete")) {
        ASSERT_TRUE(sel->canDelete());
        sel->deleteKey();
        const auto now = t.rig.book->pages();
        // The page that moves into the gap is selected, or the last one when there is none. With
        // three pages, deleting index 2 leaves two and selects min(2, 1) = 1; deleting index 1
        // selects the page that was third.
        EXPECT_EQ(sel->selectedPage(), now.at(std::min<int>(c.selected, now.size() - 1)));
    } else if (name == QStringLiteral("cut")) {
        ASSERT_TRUE(sel->canCut());
        sel->cutAction();
        EXPECT_EQ(t.rig.board.puts, QStringList { QStringLiteral("page") });
        EXPECT_FALSE(t.rig.book->pages().contains(page));
    } else if (name == QStringLiteral("paste")) {
        // The pasted page takes the index of the selected one and pushes it back by one, here from
        // 2 to 3.
        auto pasted = CorePage::brandNew();
        t.rig.board.pageInput = pasted;
        sel->pastePageOperation();
        EXPECT_EQ(t.rig.book->pages().indexOf(pasted), c.selected);
        EXPECT_EQ(t.rig.book->pages().indexOf(page), c.selected + 1);
    } else if (name == QStringLiteral("paste parts")) {
        const auto first = rectPart(10, 200, 50, 240);
        const auto second = rectPart(60, 200, 90, 240);
        // The number after the list is the index of the primary part, so the second part becomes
        // the primary selection.
        t.rig.board.partInput = PartTransfer { { first, second }, 1 };
        sel->pastePartOperation();
        EXPECT_EQ(first->parent(), page.get());
        EXPECT_EQ(second->parent(), page.get());
        auto& carrier = static_cast<Marquee&>(*t.current());
        ASSERT_EQ(carrier.count(), 2);
        EXPECT_EQ(carrier.member(0)->part(), first);
        EXPECT_EQ(carrier.primarySelection()->part(), second);
        // Adding both parts and switching to their marquee make one step, so a single undo
        // detaches the parts and brings the page selection back. The branch returns because the
        // closing checks would undo a second time.
        EXPECT_EQ(t.steps(), before + 1);
        t.rig.tool().undoAction();
        EXPECT_EQ(first->parent(), nullptr);
        EXPECT_EQ(t.current(), sel.get());
        return;
    } else if (name == QStringLiteral("paste image")) {
        const auto image = imagePart(10, 200, 40, 40);
        t.rig.board.imageInput = image;
        sel->pasteImageOperation();
        EXPECT_EQ(image->parent(), page.get());
        EXPECT_EQ(static_cast<Marquee&>(*t.current()).onlySelection()->part(), image);
    } else if (name == QStringLiteral("one page")) {
        // The last page of a book can be copied but neither cut nor deleted. Copying changes
        // nothing in the book, so no step is recorded and there is nothing for the closing checks
        // to undo.
        EXPECT_TRUE(sel->canCopy());
        EXPECT_FALSE(sel->canCut());
        EXPECT_FALSE(sel->canDelete());
        sel->copyAction();
        EXPECT_EQ(t.rig.board.puts, QStringList { QStringLiteral("page") });
        EXPECT_EQ(t.steps(), before);
        return;
    }
    // Shared by the commands that change the book: one step each, and one undo restores both the
    // page list and the selected page.
    EXPECT_EQ(t.steps(), before + 1);
    t.rig.tool().undoAction();
    EXPECT_EQ(t.rig.book->pages(), pages);
    EXPECT_EQ(sel->selectedPage(), page);
}

// No name function is given, so the tests are numbered. That is what allows two rows called
// "delete".
INSTANTIATE_TEST_SUITE_P(Table, PageCommands, ::testing::Values(
    PageCase{"add", 3, 0}, PageCase{"delete", 3, 2}, PageCase{"delete", 3, 1}, PageCase{"cut", 3, 1}, PageCase{"paste", 3, 2}, PageCase{"paste parts", 1, 0}, PageCase{"paste image", 1, 0},
    PageCase{"one page", 1, 0}));

TEST(PageSelectionPress, APressOutsideThePageSwitchesBackAndIsHandledAfresh)
{
    PressRig t;
    t.press(t.at(200, -5));
    t.release(t.at(200, -5));
    // The press does two things: it goes back to the book selection, which is the second recorded
    // step, and is then handled there as if it had been made in that state, which starts a band.
    t.press(t.at(500, 150)); // beside the page
    EXPECT_EQ(t.current(), &t.book());
    EXPECT_EQ(t.steps(), 2);
    EXPECT_EQ(t.book().mouseHandler()->shortName(), QStringLiteral("MarqueeHandler"));
    t.release(t.at(500, 150));
}

TEST(PageSelectionPaint, TheBorderInTheSelectionColourThenThePage)
{
    PressRig t;
    auto sel = PageSelection::make(&t.rig.tool(), t.rig.page(0));
    RecordingGraphicContext gc;
    sel->paint(gc, RectDouble(0, 0, 1000, 800));
    const auto frames = gc.callsOf(QStringLiteral("drawRectFrameDisp"));
    // Only the first frame is checked for its colour, because painting the page may add frames of
    // its own.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].argb, selectionArgb);
    EXPECT_GT(gc.calls.size(), frames.size()); // the page painted over it
}

TEST(PageSelectionPaint, APagePagedOutOfViewPaintsNothingAndTakesNoPress)
{
    PressRig t(3);
    auto sel = PageSelection::make(&t.rig.tool(), t.rig.book->pages().at(2)); // not shown in the one-page view
    t.rig.tool().execChangeTipOperation(sel);
    RecordingGraphicContext gc;
    sel->paint(gc, RectDouble(0, 0, 1000, 800));
    EXPECT_TRUE(gc.calls.empty());
    // The point is on the first page, the one in view. The selected third page has no place on the
    // screen, so no press can be inside it and this one returns to the book selection.
    t.press(t.at(100, 150));
    EXPECT_EQ(t.current(), &t.book());
    t.release(t.at(100, 150));
}

TEST(PageSelectionCommands, FitSelectionZoomsToThePageAsOneViewStep)
{
    PressRig t;
    auto sel = PageSelection::make(&t.rig.tool(), t.rig.page(0));
    t.rig.tool().execChangeTipOperation(sel);
    const int before = t.steps();
    const double zoomBefore = t.rig.adapter().transform().zoom;
    // Worked out before the command runs, while the view still has its old zoom. The two
    // assertions make sure that there is a change to see; with an equal zoom the checks below
    // would pass even if nothing happened.
    const auto expected = ZoomOperation::zoomFitPageAction(sel, *t.rig.page(0));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(expected->newZoom(), zoomBefore);

    sel->fitSelectionAction();
    EXPECT_EQ(t.steps(), before + 1);
    EXPECT_EQ(t.rig.adapter().transform().zoom, expected->newZoom());
    // A change of view can be undone like any other step but does not make the package need
    // saving.
    EXPECT_FALSE(t.rig.opMan().isModified());
    t.rig.opMan().undo();
    EXPECT_EQ(t.rig.adapter().transform().zoom, zoomBefore);
}

} // namespace
} // namespace varnel::testing
