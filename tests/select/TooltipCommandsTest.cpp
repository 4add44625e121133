/*
 * Runs the commands that the base tooltip state offers in every mode: view modes, paging, zoom,
 * paste, style setters and new books. Each test calls a command on the current state of a rig with
 * a real tool, then looks at the undo list for the number and kind of recorded steps and at the
 * book or view for the effect. A command with nothing to do must leave the undo list empty. Paste
 * tests put their own clipboard on the root panel, which is where the state finds it. Since a
 * command can replace the current state, tests fetch it again after a paste.
 */
#include "select/PartSelFixtures.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "ops/BookOperations.h"
#include "ops/BookStyleOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/PagingOperations.h"
#include "ops/PartOperations.h"
#include "ops/ZoomOperations.h"
#include "select/ActionAgents.h"
#include "select/Search.h"
#include "style/BookStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing {
namespace {

// --- view modes, paging and zoom ---

struct ViewCommand {
    // Used as the label of a failure only; the call itself is in run.
    const char* name;
    std::function<void(Tooltip&)> run;
    // The short name the recorded command must answer, which is how the test tells the command
    // types apart.
    const char* recorded;
};

TEST(TooltipCommands, ViewModeAndPagingCommandsRecordOneStepEach)
{
    const std::vector<ViewCommand> commands = {
        { "pageModeAction", [](Tooltip& t) { t.pageModeAction(); }, "PageModeOperation" },
        { "eighteenPageModeAction", [](Tooltip& t) { t.eighteenPageModeAction(); }, "PageModeOperation" },
        { "pageFirstAction", [](Tooltip& t) { t.pageFirstAction(); }, "PageFirstOperation" },
        { "pageLastAction", [](Tooltip& t) { t.pageLastAction(); }, "PageLastOperation" },
        { "pageLeftAction", [](Tooltip& t) { t.pageLeftAction(); }, "PageLeftOperation" },
        { "pageMinLeftAction", [](Tooltip& t) { t.pageMinLeftAction(); }, "PageMinLeftOperation" },
        { "pageMinRightAction", [](Tooltip& t) { t.pageMinRightAction(); }, "PageMinRightOperation" },
        { "pageRightAction", [](Tooltip& t) { t.pageRightAction(); }, "PageRightOperation" },
        { "fitBookAction", [](Tooltip& t) { t.fitBookAction(); }, "ZoomOperation" },
    };
    for (const auto& c : commands) {
        // A fresh rig for each command, in two-page view with five pages, keeps the expected count
        // at one and the starting page the same. Paging to the first or the left page records a
        // step even though the view already starts there.
        SelRig rig(2, 5);
        c.run(*rig.tool().current());
        EXPECT_EQ(rig.opMan().operations().size(), 1) << c.name;
        // An EXPECT does not stop the test, and last() must not be called on an empty list.
        if (!rig.opMan().operations().isEmpty()) {
            EXPECT_EQ(rig.opMan().operations().last()->shortName(), QString::fromLatin1(c.recorded)) << c.name;
        }
    }

    SelRig rig(2, 5);
    // View type numbers, matched by index with the modes below: entry 1 is type 2, the two-page
    // view.
    const int32_t types[] = { 1, 2, 3, 4, 5, 6 };
    const std::function<void(Tooltip&)> modes[] = {
        [](Tooltip& t) { t.pageModeAction(); }, [](Tooltip& t) { t.twoPageModeAction(); },
        [](Tooltip& t) { t.fourPageModeAction(); }, [](Tooltip& t) { t.eightPageModeAction(); },
        [](Tooltip& t) { t.bookModeAction(); }, [](Tooltip& t) { t.eighteenPageModeAction(); },
    };
    for (int i = 0; i < 6; ++i) {
        // The rig starts in type 2 and the loop sets 1, 2, 3, 4, 5, 6, so each call changes the
        // view and the last command is the one just recorded.
        modes[i](*rig.tool().current());
        auto* op = dynamic_cast<PageModeOperation*>(rig.opMan().operations().last().get());
        ASSERT_NE(op, nullptr);
        // All six commands share one short name, so only the view type held by the command can
        // show that the right mode was asked for.
        EXPECT_EQ(op->newViewType(), types[i]);
    }
}

TEST(TooltipCommands, ViewQueriesAnswerTheCurrentView)
{
    SelRig rig(2, 5);
    Tooltip& state = *rig.tool().current();
    EXPECT_EQ(state.pageTotal(), 5);
    EXPECT_FALSE(state.isBookMode());
    EXPECT_TRUE(state.isTwoPageMode());
    EXPECT_FALSE(state.isFourPageMode());
    // Compared with the view's own page range rather than fixed numbers, so the test holds
    // whatever range the two-page view shows.
    EXPECT_EQ(state.pageFrom(), rig.view().lowerPageNum());
    EXPECT_EQ(state.pageTo(), rig.view().upperPageNum());
    EXPECT_FALSE(state.canPageFirst());
    EXPECT_TRUE(state.canPageRight());
    // Three is the value a new book starts with; the row count test below depends on the same
    // default.
    EXPECT_EQ(state.numOfRowsUI(), 3);
    EXPECT_EQ(state.pageScrollDirection(), QStringLiteral("horz"));
}

TEST(TooltipCommands, ZoomStepsMultiplyByAQuarterWithoutBounds)
{
    SelRig rig(2, 5);
    Tooltip& state = *rig.tool().current();
    state.zoomInAction();
    EXPECT_DOUBLE_EQ(rig.adapter().transform().zoom, 1.25);
    state.zoomOutAction();
    state.zoomOutAction();
    // Zooming out divides by 1.25: from 1.25 the two steps give 1 and then 0.8.
    EXPECT_DOUBLE_EQ(rig.adapter().transform().zoom, 0.8);
    for (int i = 0; i < 40; ++i)
        state.zoomOutAction();
    // Forty more steps from 0.8 leave 0.8 to the power 41, about 1.06e-4, so a lower bound on the
    // zoom would fail here.
    EXPECT_LT(rig.adapter().transform().zoom, 2e-4);
    // Three steps plus forty: repeated zooms are recorded one by one and not merged.
    EXPECT_EQ(rig.opMan().operations().size(), 43);
}

// A window over the rig's root panel that tells whether a book is open as a test says.
class RootWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return open; }
    void updateUI() override { }
    // The query goes from the window to the root panel and on to the active package and book
    // panel, so this link has to be set.
    AbsAppRootPanel* rootPanel() const override { return root; }
    bool open = true;
    AbsAppRootPanel* root = nullptr;
};

TEST(TooltipCommands, ZoomSetHoldsTheActiveAdaptersZoomOnlyWhileABookIsOpen)
{
    SelRig rig(2, 5);
    RootWindow window;
    window.root = rig.root.get();
    // Takes the place of the rig's own window until the end of the test, so that open decides the
    // answer.
    rig.root->window = &window;
    // The rig does not count its panels as active by itself; package and book panel are each added
    // to their parent first and activated after that.
    rig.root->add(rig.pack);
    rig.root->activatePackage(*rig.pack);
    rig.pack->insertBookPanel(rig.panel, 0);
    rig.pack->activateBookPanel(*rig.panel);
    rig.zoom(1.5);
    const auto set = rig.tool().current()->zoomSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->size(), 1u);
    EXPECT_DOUBLE_EQ(set->singleValue()->number(), 1.5);
    window.open = false;
    // The answer is a null pointer and not an empty set, so a caller has to check it before
    // reading a value.
    EXPECT_EQ(rig.tool().current()->zoomSet(), nullptr);
    // The local window is destroyed before the rig, so the root panel must not keep pointing to it
    // while the rig is torn down.
    rig.root->window = &rig.window;
}

TEST(TooltipCommands, RowCountEqualToTheBooksRecordsNothing)
{
    SelRig rig(2, 5);
    Tooltip& state = *rig.tool().current();
    // The new book already has three, so this call must stop before it records anything.
    state.numOfRowsAction(3);
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
    state.numOfRowsAction(4);
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    // What the state calls rows is stored in the book style as the number of columns.
    EXPECT_EQ(rig.book->bookStyle()->numberOfColumns(), 4);
    state.pageScrollDirectionAction();
    // The action takes no argument and switches from the starting value "horz" to the other
    // direction.
    EXPECT_EQ(state.pageScrollDirection(), QStringLiteral("vert"));
}

// --- books and pages ---

TEST(TooltipCommands, AddPageAndPastePageAppendAfterTheLastPage)
{
    SelRig rig(2, 3);
    Tooltip& state = *rig.tool().current();
    state.addPageAction();
    ASSERT_EQ(rig.book->pageCount(), 4);
    auto* added = dynamic_cast<NewPageOperation*>(rig.opMan().operations().last().get());
    ASSERT_NE(added, nullptr);
    // Comparing with the page held by the command proves that the new page itself is at the end,
    // not merely that the count grew.
    EXPECT_EQ(rig.book->pages().last(), added->page());
    rig.tool().undoAction();
    EXPECT_EQ(rig.book->pageCount(), 3);
}

// A clipboard whose answers a test sets.
class PasteBoard final : public AbsClipboard {
public:
    // The put methods are empty because these tests only paste; what can be read is set through
    // the fields below.
    void putBookData(const CoreBook&) override { }
    void putPageData(const CorePage&) override { }
    void putPartData(const PartTransfer&) override { }
    void puCelltData(const Cell&, const TokenPacket&) override { }
    void putTexttData(const TokenPacket&) override { }
    void putImageData(const CoreImage&) override { }
    bool canInputBook() const override { return book; }
    // Follows from whether a page maker is set, so the query and the read cannot disagree.
    bool canInputPage() const override { return static_cast<bool>(page); }
    bool canInputPart() const override { return !parts.empty(); }
    bool canInputImage() const override { return image; }
    bool canInputText() const override { return false; }
    std::shared_ptr<CoreBook> getBookInput() const override { return bookInput; }
    std::shared_ptr<CorePage> getPageInput() const override { return page ? page() : nullptr; }
    std::optional<PartTransfer> getPartInput() const override
    {
        if (parts.empty())
            return std::nullopt;
        PartTransfer t;
        // Builds new parts on every read, so two reads never hand out the same part, which can
        // have only one parent.
        for (const auto& make : parts)
            t.parts.push_back(make());
        t.primary = primary;
        return t;
    }
    // Gives nothing even when image is true, which lets a test offer an image that then cannot be
    // read.
    std::shared_ptr<CoreImage> getRawImageInput(const CorePage&) const override { return nullptr; }
    std::shared_ptr<TokenPacket> getTextPacket() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("PasteBoard"); }

    std::vector<std::function<std::shared_ptr<Part>()>> parts;
    // Index into parts of the one to become the primary selection; the default -1 points to none.
    int primary = -1;
    std::function<std::shared_ptr<CorePage>()> page;
    bool image = false;
    // Pasting a book does not depend on this flag: the book test leaves it false and still gets
    // its book.
    bool book = false;
    // Handed out as the same object on every read, so a test can recognise the pasted book by its
    // address.
    std::shared_ptr<CoreBook> bookInput;
};

std::shared_ptr<Part> newRect(double x, double y)
{
    // A part 40 wide and 30 high: newRect(10, 10) spans x 10 to 50 and y 10 to 40, clear of the
    // one placed at x 100.
    return rectPart(x, y, x + 40, y + 30);
}

TEST(TooltipPaste, APartWinsOverAnImageAndNothingPasteableRecordsNothing)
{
    SelRig rig(2, 3);
    PasteBoard board;
    rig.root->board = &board;
    Tooltip& state = *rig.tool().current();

    EXPECT_FALSE(state.canPaste());
    // Called although canPaste is false, since the action itself has to cope with an empty
    // clipboard.
    state.pasteAction();
    EXPECT_TRUE(rig.opMan().operations().isEmpty());

    board.image = true;
    EXPECT_TRUE(state.canPaste());
    state.pasteAction(); // the image read gives nothing
    EXPECT_TRUE(rig.opMan().operations().isEmpty());

    // The image flag stays set, so the clipboard now offers both kinds and the part has to be
    // chosen.
    board.parts = { [] { return newRect(10, 10); }, [] { return newRect(100, 10); } };
    board.primary = 1;
    state.pasteAction();
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_EQ(rig.opMan().operations().last()->shortName(), QStringLiteral("PastePartOperation"));
    // The paste also makes the new parts the current selection, within the same single step.
    auto* marquee = dynamic_cast<Marquee*>(rig.tool().current());
    ASSERT_NE(marquee, nullptr);
    ASSERT_EQ(marquee->count(), 2);
    // Primary index 1 of the clipboard becomes member 1 of the marquee, so the order of the parts
    // is kept.
    EXPECT_EQ(marquee->primarySelection(), marquee->member(1));
    for (const auto& part : marquee->groupElements())
        EXPECT_EQ(part->page(), rig.page(0).get());
}

TEST(TooltipPaste, APasteInTheEighteenPageViewOfAShortBookLandsOnARealPage)
{
    // Type 6 is the eighteen-page view; five pages cannot fill it, and the remaining slots are
    // placeholders that do not belong to the book's pages.
    SelRig rig(6, 5);
    PasteBoard board;
    rig.root->board = &board;
    board.parts = { [] { return newRect(10, 10); } };
    const auto centre = Search::findCenterPage(rig.view());
    ASSERT_NE(centre, nullptr);
    // Confirms the setup: if a real page lay at the centre, the test would pass without trying the
    // fallback.
    EXPECT_TRUE(centre->placeholder()) << "the centre of the panel lies on a grey slot";
    // The centre slot cannot take a part, so the state has to pick a real page of the book
    // instead.
    const auto target = rig.tool().current()->pasteTargetPage();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->placeholder());
    EXPECT_EQ(target->book(), rig.book.get());

    rig.tool().current()->pasteAction();
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    auto* marquee = dynamic_cast<Marquee*>(rig.tool().current());
    ASSERT_NE(marquee, nullptr);
    const auto pasted = marquee->groupElements().first();
    CorePage* landed = pasted->page();
    ASSERT_NE(landed, nullptr);
    EXPECT_FALSE(landed->placeholder());
    EXPECT_EQ(landed->book(), rig.book.get());
    // Searches the book's own page list by address, because a page can name the book as its owner
    // without being listed in it.
    bool listed = false;
    for (const auto& p : rig.book->pages())
        listed = listed || p.get() == landed;
    EXPECT_TRUE(listed);

    // Loading the view's pages again must not move the part, as it could if the part sat on a page
    // made for the view alone.
    rig.view().loadPages();
    EXPECT_EQ(pasted->page(), landed);
    rig.tool().undoAction();
    EXPECT_EQ(pasted->parent(), nullptr);
    // No step is left applied, so placing the part and selecting it were undone together.
    EXPECT_EQ(rig.opMan().topIndex(), -1);
}

TEST(TooltipPaste, ABookWithoutPagesPastesNothing)
{
    SelRig rig(6, 1);
    PasteBoard board;
    rig.root->board = &board;
    board.parts = { [] { return newRect(10, 10); } };
    // Removed directly on the book and not by a command, so the undo list stays empty for the
    // check at the end.
    rig.book->removePage(rig.book->pages().first().get());
    // The view keeps the pages it loaded, so it has to load again to notice that the book is
    // empty.
    rig.view().loadPages();
    EXPECT_EQ(rig.tool().current()->pasteTargetPage(), nullptr);
    rig.tool().current()->pasteAction();
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

TEST(TooltipPaste, APastedPageGoesAfterTheLastPage)
{
    SelRig rig(2, 3);
    PasteBoard board;
    rig.root->board = &board;
    // With no parts and no image set, the page is the only thing the clipboard offers.
    board.page = [] { return CorePage::brandNew(); };
    rig.tool().current()->pasteAction();
    ASSERT_EQ(rig.book->pageCount(), 4);
    auto* pasted = dynamic_cast<PastePageOperation*>(rig.opMan().operations().last().get());
    ASSERT_NE(pasted, nullptr);
    // Goes to the end of the book and not next to the pages in view, which are the first ones
    // here.
    EXPECT_EQ(rig.book->pages().last(), pasted->page());
}

// --- style setters through the agents ---

// Whether the composite (or the inner one of a style composite) holds a step of that name.
bool holdsStep(const Operation& op, const QString& name)
{
    const CompositeOperation* c = dynamic_cast<const CompositeOperation*>(&op);
    // A style command wraps its composite instead of being one, so the steps are read from the
    // inner composite.
    if (const auto* n = dynamic_cast<const CompositeOperationNew*>(&op))
        c = &n->inner();
    // A plain command has no children and ends the recursion.
    if (!c)
        return false;
    for (const auto& child : c->children())
        if (child->shortName() == name || holdsStep(*child, name))
            return true;
    return false;
}

struct SetterCase {
    const char* name;
    std::function<void(Tooltip&, int32_t)> set;
    // Whether the composite must hold a ShiftOperation; true below for font name, size, the
    // spacings and line thickness, false for colours, opacity and alignment.
    bool shift;
    // Whether it must hold a CacheOperation; only the two text alignments ask for one.
    bool cache;
};

TEST(TooltipStyle, EverySetterRecordsOneCompositeWithTheStepsItsFlagsAsk)
{
    // The setters take an optional colour; the lambdas copy it, so they do not depend on this
    // variable.
    const OptColor red = VnlColor(200, 0, 0, 255);
    const std::vector<SetterCase> cases = {
        { "alignTextHorzAction", [](Tooltip& t, int32_t l) { t.alignTextHorzAction(2, l); }, false, true },
        { "alignTextVertAction", [](Tooltip& t, int32_t l) { t.alignTextVertAction(2, l); }, false, true },
        { "charSpaceAction", [](Tooltip& t, int32_t l) { t.charSpaceAction(3.0, l); }, true, false },
        { "fontColorAction", [red](Tooltip& t, int32_t l) { t.fontColorAction(red, l); }, false, false },
        { "fontNameAction", [](Tooltip& t, int32_t l) { t.fontNameAction(QStringLiteral("Arimo Regular"), l); }, true, false },
        { "fontSizeAction", [](Tooltip& t, int32_t l) { t.fontSizeAction(31.0, l); }, true, false },
        { "lineSpaceAction", [](Tooltip& t, int32_t l) { t.lineSpaceAction(1.7, l); }, true, false },
        { "wordSpaceAction", [](Tooltip& t, int32_t l) { t.wordSpaceAction(4.0, l); }, true, false },
        { "fillColorPartAction", [red](Tooltip& t, int32_t l) { t.fillColorPartAction(red, l); }, false, false },
        { "lineColorAction", [red](Tooltip& t, int32_t l) { t.lineColorAction(red, l); }, false, false },
        { "lineThicknessAction", [](Tooltip& t, int32_t l) { t.lineThicknessAction(7.0, l); }, true, false },
        { "opacityPartAction", [](Tooltip& t, int32_t l) { t.opacityPartAction(0.3, l); }, false, false },
        { "fillColorPageAction", [red](Tooltip& t, int32_t l) { t.fillColorPageAction(red, l); }, false, false },
        { "opacityPageAction", [](Tooltip& t, int32_t l) { t.opacityPageAction(0.3, l); }, false, false },
    };
    for (const auto& c : cases) {
        for (int32_t level : { 1, 4 }) { // the base answers the book agent at every level
            SelRig rig(2, 2);
            c.set(*rig.tool().current(), level);
            ASSERT_EQ(rig.opMan().operations().size(), 1) << c.name << " level " << level;
            const Operation& op = *rig.opMan().operations().last();
            // Compared with the flag in both directions, so a needless extra step fails just as a
            // missing one does.
            EXPECT_EQ(holdsStep(op, QStringLiteral("ShiftOperation")), c.shift) << c.name;
            EXPECT_EQ(holdsStep(op, QStringLiteral("CacheOperation")), c.cache) << c.name;
        }
    }
}

TEST(TooltipStyle, TheBaseReadsAndChangesTheWholeBookAtEveryLevel)
{
    SelRig rig(2, 2);
    Tooltip& state = *rig.tool().current();
    for (int32_t level = 1; level <= 5; ++level) {
        auto agent = state.styleAgent(level);
        // The cast checks the kind of agent, and at the same time that there is one, since a null
        // pointer would also give null.
        ASSERT_NE(dynamic_cast<StyleBookActionAgent*>(agent.get()), nullptr) << level;
        ASSERT_EQ(agent->targets().size(), 1u);
        EXPECT_EQ(agent->targets().front().get(), rig.book.get());
    }
    // Written at level 3 and read at level 5: both reach the same book, so the level makes no
    // difference.
    state.fontSizeAction(31.0, 3);
    const StyleValuesSet sizes = state.fontSizeSet(5);
    // One value means that everything the agent read in the book agrees on the new size; mixed
    // sizes would give more.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_DOUBLE_EQ(sizes.singleValue()->number(), 31.0);
}

// A state with no agent at any level.
class NoAgentTip final : public Recording<Tooltip> {
public:
    using Recording<Tooltip>::Recording;
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t) override { return nullptr; }
};

TEST(TooltipStyle, WithoutAnAgentSettersDoNothingAndQueriesAnswerTheEmptySet)
{
    SelRig rig(2, 2);
    auto tip = std::make_shared<NoAgentTip>(rig.journal, QStringLiteral("none"));
    // The tool gives the state a way to the undo list without making it current, so the empty list
    // below is due to the missing agent and not to a missing list.
    tip->setTool(&rig.tool());
    tip->fontSizeAction(20.0, 2);
    tip->opacityPageAction(0.5, 5);
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
    // Queries answer an empty set here, while zoomSet answers a null pointer when no book is open.
    EXPECT_TRUE(tip->fontSizeSet(2).isEmpty());
}

TEST(TooltipBooks, AddAndPasteBookOpenTheBookInANewPanelAsOneStep)
{
    for (const bool paste : { false, true }) {
        SCOPED_TRACE(paste ? "paste" : "add");
        SelRig rig(2, 3);
        PasteBoard board;
        rig.root->board = &board;
        rig.pack->insertBookPanel(rig.panel, 0);
        // The rig's panel must be the active one before the command runs, so that undo has a panel
        // to return to.
        rig.pack->activateBookPanel(*rig.panel);
        const auto run = [&] {
            // Looks up the current state on each run instead of keeping a reference from before
            // the first one.
            Tooltip& state = *rig.tool().current();
            if (paste)
                state.pasteBookOperation();
            else
                state.addBookAction();
        };
        const auto copied = makeViewBook({});
        // Set before the first run, so the paste there fails for want of a panel and not for want
        // of a book.
        board.bookInput = copied;
        run(); // no panel can be made
        EXPECT_TRUE(rig.opMan().operations().isEmpty());

        // Until this is set, makeBookPanel answers null, and the command must give up before it
        // records a step.
        rig.pack->makes = [&rig] {
            auto made = std::make_shared<JournalBookPanel>(rig.journal, 1000, 800);
            // The new panel needs its own tool factory before the book is opened in it, as the
            // adapter made then gets its tool from there.
            made->toolFactory(std::make_shared<ToolFactory>(std::make_shared<StandInStates>(rig.journal)));
            return made;
        };
        run();
        ASSERT_EQ(rig.opMan().operations().size(), 1);
        ASSERT_EQ(rig.pack->bookPanels().size(), 2);
        AbsAppBookPanel* added = rig.pack->activeBookPanel();
        ASSERT_NE(added, rig.panel.get());
        ASSERT_NE(added->book(), nullptr);
        if (paste)
            EXPECT_EQ(added->book(), copied.get());
        else
            EXPECT_EQ(added->book()->pageCount(), 1);
        rig.opMan().undo();
        EXPECT_EQ(rig.pack->bookPanels().size(), 1);
        // One undo both takes the new panel out and makes the former panel active again.
        EXPECT_EQ(rig.pack->activeBookPanel(), rig.panel.get());
    }
}

} // namespace
} // namespace varnel::testing
