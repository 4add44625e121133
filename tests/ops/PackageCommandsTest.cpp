/*
 * Drives the package commands of NavigationActions and the book tab operation against a PackRig,
 * whose window, root and panels are doubles built around real packages. A test saves a file or
 * makes a new package, runs a command, then reads the result from the root panel's package list,
 * the adapters' zooms, the scroll bar calls and the package's operations list. The doubles share
 * one journal that keeps growing, so a test clears it before an action whose entries it wants to
 * see alone. Files have to be saved before they are opened, and rig.active() follows each command,
 * so earlier panels are held in local pointers.
 */
#include "ops/PackageFixtures.h"

#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "ops/ActivateBookOperation.h"
#include "ops/PackageOperations.h"
#include "style/BookStyle.h"
#include "view/AbsBookView.h"
#include "view/PageFrame.h"

#include "base/Loggers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace varnel {
namespace {

using namespace testing;

// Compares the zooms for exact equality, which holds only when a zoom was taken from
// zoomValueToFitBook with the canvas size still in force. Resizing the canvas after a fit can
// therefore turn the answer to false.
bool fittedToBook(const AbsAppBookPanel& panel)
{
    // The five view types are checked, not just the active one, so a panel with one adapter left
    // unfitted fails.
    for (int type : { 1, 2, 3, 4, 5 }) {
        const BookAdapter* a = panel.adapter(type);
        if (a->transform().zoom != a->zoomValueToFitBook())
            return false;
    }
    return true;
}

// --- open, new, close, switch ---

TEST(OpenPackage, AFileOfThreeBooksShowsTabsWithTheFirstActiveAndEveryBookFitted)
{
    // Three books of 2, 1 and 3 pages; two or more books are what makes the package panel note
    // "centre tabs" rather than "centre grid".
    SavedFile file({ 2, 1, 3 });
    ASSERT_TRUE(file.save());
    PackRig rig;
    auto op = rig.ua.openFileAction(file.path);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(op->builder()->package());
    ASSERT_EQ(rig.root().count(), 1);
    AbsAppPackagePanel& pack = *rig.active();
    ASSERT_EQ(pack.bookPanels().size(), 3);
    EXPECT_EQ(pack.activeBookPanel(), pack.bookPanels().front().get());
    // The match is on the whole entry. Had the tab been selected before its panel became active,
    // the entry would read "tab 0 (listener activates)" and this would fail.
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("tab 0")));
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("centre tabs")));
    // indexOf gives -1 for an absent entry, so a layout that never ran fails here just like one
    // that ran too early.
    EXPECT_GT(rig.journal.entries.indexOf(QStringLiteral("layout")), rig.journal.entries.indexOf(QStringLiteral("centre tabs")))
        << "the new centre is laid out before the fits";
    for (const auto& panel : pack.bookPanels())
        EXPECT_TRUE(fittedToBook(*panel));
    EXPECT_TRUE(loaded(rig.bookPanel(0)));
    // Being fitted and being loaded are separate: the zooms of the hidden books are set while
    // their views still hold no page frame.
    EXPECT_FALSE(loaded(rig.bookPanel(1))) << "only the first book's view is loaded";
    EXPECT_FALSE(rig.bookPanel(0).xBar.calls.empty());
    EXPECT_TRUE(rig.bookPanel(1).xBar.calls.empty());
    EXPECT_EQ(pack.opMan()->topIndex(), -1) << "the open is never recorded";
}

TEST(OpenPackage, AFileOfOneBookPutsTheBookPanelsGridInTheCentre)
{
    // With a single book there are no tabs to show, and the open goes through the FileDesc
    // overload instead of the path one.
    SavedFile file({ 1 });
    ASSERT_TRUE(file.save());
    PackRig rig;
    rig.ua.openFileAction(FileDesc::newDesc(file.path));
    ASSERT_EQ(rig.root().count(), 1);
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("centre grid")));
}

// One bad input and the single log code expected for it. The entries are read only when zip is
// true; otherwise the test writes a plain text file.
struct Unreadable {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> entries;
    bool zip;
    const char* code;
};

// A good file is opened first in each round, so there is an active package that the failed open
// could wrongly replace or add to.
TEST(OpenPackage, AnUnreadableFileLogsItsCodeAndChangesNothing)
{
    // The last entry is well-formed XML, yet its document type declaration must be refused with
    // the same code as broken markup.
    const std::vector<Unreadable> cases{
        { "not a zip", {}, false, "E004" },
        { "no content", { { QStringLiteral("other.xml"), "<a/>" } }, true, "E011" },
        { "not well-formed", { { QStringLiteral("content.xml"), "<varnel:document>" } }, true, "E011" },
        { "a DTD", { { QStringLiteral("content.xml"), "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"a\">]><d>&a;</d>" } }, true, "E011" },
    };
    SavedFile good({ 1 });
    ASSERT_TRUE(good.save());
    for (const auto& c : cases) {
        PackRig rig;
        rig.ua.openFileAction(good.path);
        AbsAppPackagePanel* before = rig.active();
        QTemporaryDir dir;
        const QString junk = dir.path() + QStringLiteral("/junk.vnl");
        // Declared outside the branch so that the archive fixture still exists when its path is
        // opened below.
        std::unique_ptr<ZipFixture> zip;
        if (c.zip) {
            zip = std::make_unique<ZipFixture>(c.entries);
        } else {
            QFile f(junk);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is no archive");
        }
        // Created after the good file is open and just before the bad one, so the codes compared
        // below belong to the failing open.
        RecordCodes log;
        auto op = rig.ua.openFileAction(c.zip ? zip->path() : junk);
        EXPECT_FALSE(op->builder()->package()) << c.name;
        // The whole list is compared, so a second record for the same failure would fail as well.
        EXPECT_EQ(log.codes(), QStringList{ QString::fromLatin1(c.code) }) << c.name;
        EXPECT_EQ(rig.root().count(), 1) << c.name;
        EXPECT_EQ(rig.active(), before) << c.name;
    }
}

TEST(OpenPackage, WritesOneWindowRecordWhileTheRecorderIsOn)
{
    SavedFile file({ 1 }, QStringLiteral("recorded"));
    ASSERT_TRUE(file.save());
    PackRig rig;
    std::ostringstream out;
    // The event logger is shared by the whole process and now points at a local stream. It must be
    // set back before this function returns, so no assertion that can return early stands between
    // the two settings.
    AbsLogger::eventLogger().setStream(&out);
    AbsLogger::eventLogOn = true;
    rig.ua.openFileAction(file.path);
    rig.ua.openFileAction(FileDesc::newDesc(file.path));
    AbsLogger::eventLogOn = false;
    AbsLogger::eventLogger().setStream(&std::cout);
    const std::string text = out.str();
    // Searching backward from position 0 can match only at the start, which makes this a "starts
    // with" test. Opening by path records the name with its extension, recorded.vnl.
    EXPECT_EQ(text.rfind("Header,ID,1,book,recorded.vnl,X,0,", 0), 0u) << text;
    // The second open, by FileDesc, records the name without the extension, and its header follows
    // directly on the line that ends the first record.
    EXPECT_NE(text.find("FX;\r\nHeader,ID,1,book,recorded,X,"), std::string::npos) << text;
}

TEST(NewPackage, MakesAShownPackageOfOneBookOfOnePage)
{
    PackRig rig;
    rig.ua.newPackageAction();
    ASSERT_EQ(rig.root().count(), 1);
    AbsAppPackagePanel& pack = *rig.active();
    ASSERT_EQ(pack.bookPanels().size(), 1);
    EXPECT_EQ(pack.bookPanels().front()->book()->pages().size(), 1);
    // Both flags are expected on a new package: it has no saved file yet, and it did not come from
    // one.
    EXPECT_TRUE(pack.builder()->neverSaved());
    EXPECT_TRUE(pack.builder()->createdNew());
    EXPECT_EQ(pack.builder()->fileDesc()->baseName(), QStringLiteral("New Package"));
    EXPECT_TRUE(fittedToBook(rig.bookPanel(0)));
    EXPECT_TRUE(loaded(rig.bookPanel(0)));
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("centre grid")));
}

TEST(SwitchPackage, RefitsTheTargetAndLeavesItsScrollBars)
{
    PackRig rig;
    rig.ua.newPackageAction();
    AbsAppPackagePanel* a = rig.active();
    rig.ua.newPackageAction();
    AbsAppPackagePanel* b = rig.active();
    ASSERT_NE(a, b);
    // rig.bookPanel reaches only into the active package, so the panel of a is cast here; the cast
    // holds because NoteRoot builds its book panels as SizedBookPanel.
    auto& aPanel = static_cast<SizedBookPanel&>(*a->activeBookPanel());
    const size_t bars = aPanel.xBar.calls.size();
    // Changed while b is the active package. The viewport width of 432 seen after the switch shows
    // that the canvas was measured again.
    aPanel.canvasW = 432;
    rig.ua.activatePackPanelAction(a);
    EXPECT_EQ(rig.active(), a);
    EXPECT_EQ(rig.root().packagePanelAt(0), a);
    EXPECT_EQ(aPanel.activeAdapter()->viewportWidth(), 432);
    EXPECT_EQ(aPanel.xBar.calls.size(), bars);
    rig.ua.activatePackPanelAction(b);
    EXPECT_EQ(rig.active(), b);
    rig.ua.activatePackPanelAction(b); // the package already active: focus out and in, re-fit
    EXPECT_EQ(rig.active(), b);
}

TEST(ClosePackage, TheFirstPlaceIsShownNextAndTheLastCloseLeavesNothing)
{
    // Three packages are opened so that closing a leaves two candidates, b and c, and the test can
    // tell which is shown next.
    PackRig rig;
    rig.ua.newPackageAction();
    AbsAppPackagePanel* a = rig.active();
    rig.ua.newPackageAction();
    rig.ua.newPackageAction();
    AbsAppPackagePanel* c = rig.active();
    rig.ua.activatePackPanelAction(a); // a takes the first place, the panel there takes a's
    ASSERT_EQ(rig.root().count(), 3);
    rig.ua.closeCurrentBook();
    ASSERT_EQ(rig.root().count(), 2);
    EXPECT_EQ(rig.active(), rig.root().packagePanelAt(0));
    EXPECT_EQ(rig.active(), c) << "c moved to a's old place, the first";
    rig.ua.closeCurrentBook();
    rig.ua.closeCurrentBook();
    EXPECT_EQ(rig.root().count(), 0);
    EXPECT_EQ(rig.active(), nullptr);
    EXPECT_FALSE(rig.window.bookOpen());
    // Cleared so that the final check covers just the two calls made with no package open.
    rig.journal.clear();
    rig.ua.closeCurrentBook(); // nothing open: nothing happens
    rig.ua.activatePackPanelAction(nullptr);
    EXPECT_TRUE(rig.journal.entries.isEmpty());
}

TEST(OpenPackage, UndoRightAfterAnOpenReachesTheNewEmptyList)
{
    // Each package has its own operations list. The zoom sits at index 0 of the first one's, while
    // the new package starts at -1, so an undo there cannot reach back into the first.
    PackRig rig;
    rig.ua.newPackageAction();
    AbsAppPackagePanel* first = rig.active();
    first->opMan()->exec(ZoomOperation::zoom(tipOf(*first), 3.0));
    rig.ua.newPackageAction();
    EXPECT_EQ(rig.active()->opMan()->topIndex(), -1);
    EXPECT_EQ(first->opMan()->topIndex(), 0);
}

// --- book tabs ---

struct BookTabs {
    // The saved file lives only as long as this constructor, and the tests go on with the package
    // already read into memory. The journal is cleared so that the entries of the open are not
    // counted.
    BookTabs()
    {
        SavedFile file({ 1, 2, 3 });
        file.save();
        rig.ua.openFileAction(file.path);
        pack = rig.active();
        rig.journal.clear();
    }
    AbsAppBookPanel& panel(int i) const { return *pack->bookPanels()[i]; }
    // Runs the operation straight through the list, without a tab listener. The tip is taken from
    // the book active before the switch.
    void activate(int i) { pack->opMan()->exec(std::make_shared<ActivateBookOperation>(tipOf(*pack), pack, &panel(i))); }

    PackRig rig;
    AbsAppPackagePanel* pack = nullptr;
};

TEST(ActivateBook, AFirstActivationFitsAndALaterOneKeepsTheZoomLeftInIt)
{
    BookTabs tabs;
    // Type 5 is spoiled on purpose: the first activation must refit all five adapters, overwriting
    // 0.01.
    tabs.panel(1).adapter(5)->transform().zoom = 0.01; // as a hidden tab's canvas left it
    tabs.activate(1);
    EXPECT_EQ(tabs.pack->activeBookPanel(), &tabs.panel(1));
    EXPECT_TRUE(fittedToBook(tabs.panel(1)));
    EXPECT_TRUE(tabs.rig.journal.entries.contains(QStringLiteral("tab 1"))) << "the panel was active before its tab";
    EXPECT_TRUE(tabs.rig.journal.entries.contains(QStringLiteral("layout")));
    EXPECT_TRUE(loaded(tabs.panel(1)));

    tabs.panel(1).activeAdapter()->transform().zoom = 3.0; // the user's zoom
    tabs.activate(0);
    tabs.activate(1);
    EXPECT_EQ(tabs.panel(1).activeAdapter()->transform().zoom, 3.0);
    // Undo goes back to book 0 and redo shows book 1 again; that return counts as a later
    // activation, so 3.0 must survive.
    tabs.pack->opMan()->undo();
    tabs.pack->opMan()->redo();
    EXPECT_EQ(tabs.panel(1).activeAdapter()->transform().zoom, 3.0);

    // The opened file's first book, zoomed, left and shown again, keeps its zoom.
    tabs.panel(0).activeAdapter()->transform().zoom = 2.5;
    // Book 0 was fitted by the open itself, so coming back to it must not count as its first
    // showing.
    tabs.activate(2);
    tabs.activate(0);
    EXPECT_EQ(tabs.panel(0).activeAdapter()->transform().zoom, 2.5);
    // Switching tabs is recorded for undo but does not mark the package as changed.
    EXPECT_FALSE(tabs.pack->opMan()->isModified());
}

TEST(ActivateBook, UndoSelectsThePreviousTabWithoutAnotherActivation)
{
    BookTabs tabs;
    tabs.activate(2);
    tabs.rig.journal.clear();
    tabs.pack->opMan()->undo();
    EXPECT_EQ(tabs.pack->activeBookPanel(), &tabs.panel(0));
    // The filter's trailing space leaves out "centre tabs". One entry without the listener suffix
    // means that the panel was made active before its tab was selected.
    EXPECT_EQ(tabs.rig.journal.entries.filter(QStringLiteral("tab ")), QStringList{ QStringLiteral("tab 0") });
    // Still the one undone operation, kept for redo; a second activation would make it two.
    EXPECT_EQ(tabs.pack->opMan()->operations().size(), 1);
}

TEST(ActivateBook, ANeverShownBookOpensInItsStyledViewMode)
{
    BookTabs tabs;
    tabs.panel(2).book()->bookStyle(BookStyle::newBookStyle(1, QStringLiteral("horz"), 10, 2));
    // Puts the panel in view 1 first, so that ending in adapter 2 can come only from the "horz"
    // style applied on activation.
    tabs.panel(2).setView(1);
    tabs.activate(2);
    EXPECT_EQ(tabs.panel(2).activeAdapter(), tabs.panel(2).adapter(2));
}

// --- design aids ---

TEST(DesignAids, EachToggleFlipsItsSwitchOnceAndIsNeverRecorded)
{
    PackRig rig;
    rig.ua.toggleOutline(); // no package open: the switch flips, nothing is drawn
    EXPECT_TRUE(rig.window.designAids().outline);
    rig.ua.newPackageAction();
    auto& panel = rig.bookPanel(0);
    // Counted after the package is shown, so the paints of its opening do not hide a missing or
    // doubled paint from the toggle.
    const int paints = panel.paints;
    rig.ua.toggleOutline();
    EXPECT_FALSE(rig.window.designAids().outline);
    EXPECT_EQ(panel.paints, paints + 1);
    // These three switches start off, so a single flip leaves each of them on; a double flip would
    // leave it off.
    rig.ua.toggleParagMarker();
    rig.ua.togglePartGuide();
    rig.ua.togglePaintChains();
    const DesignAids& aids = rig.window.designAids();
    EXPECT_TRUE(aids.paragMarker && aids.partGuidline && aids.chainLinks);
    EXPECT_EQ(rig.active()->opMan()->topIndex(), -1);

    rig.ua.newPackageAction(); // the switches are the window's: on in every package
    EXPECT_TRUE(rig.bookPanel(0).designAids().chainLinks);
}

} // namespace
} // namespace varnel
