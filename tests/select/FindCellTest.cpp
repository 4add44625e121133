/*
 * Checks that looking up a cell by identifier returns the first match, reaches into groups and
 * passes over parts that are not cells. Each case builds the same page, searches the book for one
 * identifier and compares the cell found with the expected entry of a short list.
 */
#include "common/RealCells.h"

#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "select/Search.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::RealCells;

struct FindCase {
    const char* name;
    const char* id;
    int found; // index of the cell expected, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FindCase.
void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindCell : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCell, FindsTheFirstCellWithTheIdentifierDownToPartDepth)
{
    const auto& c = GetParam();
    RealCells kit;
    const auto onPage = kit.newCell(100, 10);
    onPage->identifier(QStringLiteral("text-page"));
    auto group = Group::brandNew();
    auto grouped = Cell::brandNew(0, 0, 10, 10);
    grouped->identifier(QStringLiteral("text-grouped"));
    auto twin = Cell::brandNew(0, 0, 10, 10);
    // Shares its identifier with the cell on the page, so the search order alone decides which is
    // returned.
    twin->identifier(QStringLiteral("text-page"));
    group->add(grouped);
    group->add(twin);
    kit.page->add(group);
    // A rectangle carrying a cell's identifier is not a cell.
    auto rect = RectPart::brandNew(0, 0, 5, 5);
    rect->identifier(QStringLiteral("text-rect"));
    kit.page->add(rect);

    const std::vector<Cell*> cells{onPage.get(), grouped.get()};
    const auto found = Search::findCell(*kit.pack->books().first(), QString::fromLatin1(c.id));
    // Compared by pointer, so returning the twin fails. The sign is tested first because -1 cast
    // to size_t would index far out of range.
    EXPECT_EQ(found.get(), c.found < 0 ? nullptr : cells[static_cast<size_t>(c.found)]);
}

INSTANTIATE_TEST_SUITE_P(Identifiers, FindCell, ::testing::Values(
    FindCase{"a cell on the page, before its twin in a group", "text-page", 0},
    FindCase{"a cell inside a group", "text-grouped", 1},
    FindCase{"a rectangle's identifier", "text-rect", -1},
    FindCase{"no such identifier", "text-none", -1},
    FindCase{"the empty identifier", "", -1}));

} // namespace
} // namespace varnel
