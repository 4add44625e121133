/*
 * Checks the facade's book commands against packages of a chosen size. Deleting a book needs both
 * the consent of the current state and a second book in the package, while the columns query reads
 * the number stored in the open book. packageAround swaps the rig's package for one with the
 * wanted number of books and keeps the book panel the rig opened.
 */
#include "ui/FacadeFixtures.h"

#include "doc/CorePackage.h"
#include "select/PageSelection.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace testing;

// The rig's book as the only book of a package, with more books beside it when asked.
std::shared_ptr<CorePackage> packageAround(FacadeRig& rig, int books)
{
    auto package = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    // A new package already holds a book; it is taken out so that the rig's own book is the first
    // and the count starts from one.
    const auto first = package->books().first();
    package->remove(first.get());
    package->add(heldAs<CoreBook>(rig.panel->book()));
    while (package->books().size() < books)
        package->add(CoreBook::brandNew());
    rig.pack->package(package);
    return package;
}

TEST(BookCommands, DeleteBookIsRefusedForTheLastBookOfAPackageWhateverTheStateAllows)
{
    for (int books : { 1, 2 }) {
        SCOPED_TRACE(books);
        BookShape shape;
        shape.pages = 2;
        FacadeRig rig(shape, FacadeRig::States::standIns);
        const auto package = packageAround(rig, books);
        // A page selection allows a delete in a book of two pages.
        rig.tool().replaceWith(PageSelection::make(&rig.tool(), rig.panel->book()->pages().front()));
        EXPECT_TRUE(rig.ua().canDelete());
        EXPECT_EQ(rig.ua().canDeleteBook(), books == 2);
        // The refused command must leave no trace: no recorded operation, and panel and book still
        // there.
        if (books == 1) {
            rig.ua().deleteBookAction();
            EXPECT_EQ(rig.pack->opMan()->topIndex(), -1);
            EXPECT_EQ(rig.pack->bookPanels().size(), 1);
            EXPECT_EQ(package->books().size(), 1);
        }
    }
}

TEST(BookCommands, DeleteBookAsksTheStatesRuleFirst)
{
    FacadeRig rig;
    rig.tip().refused = QStringList{ "canDelete" };
    EXPECT_FALSE(rig.ua().canDeleteBook());
    // A single entry shows that the state was asked once and nothing else was called on it.
    EXPECT_EQ(rig.journal.entries, QStringList({ "canDelete" }));
}

TEST(BookCommands, TheColumnsQueryAnswersTheBooksStoredNumberAndZeroWithNoPackage)
{
    for (int columns : { 1, 4, 2000 }) {
        BookShape shape;
        shape.columns = columns;
        FacadeRig rig(shape, FacadeRig::States::standIns);
        EXPECT_EQ(rig.ua().numOfRowsUI(), columns);
    }
    Journal journal;
    FacadeWindow empty(journal);
    EXPECT_EQ(empty.ua.numOfRowsUI(), 0);
    EXPECT_FALSE(empty.ua.canDeleteBook());
}

} // namespace
} // namespace varnel
