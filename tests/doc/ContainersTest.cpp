/*
 * Exercises the child containers on their own, with no owning element around them. Five kinds are
 * compared: an indexed list, a holder of one child, a shared empty container, a chain linked
 * through its own tiles, and a list that also tracks an active child. Tests fill a container, ask
 * for something it should do or refuse, then compare the short names in order, mostly through
 * namesOf. Refusals are silent, so they show only as unchanged counts, names and links.
 */
#include "TreeFixtures.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::Element;
using testing::namesOf;
using testing::Tile;

// Members are looked up by pointer, not by name, so a second named("B") never stands for the
// first. The temporary lives to the end of the full expression, which makes named("X").get()
// usable as an argument but not as a stored pointer.
std::shared_ptr<Element> named(const char* name)
{
    return Element::make(QString::fromLatin1(name));
}

// The order matters to the tests that use it: index 2 must be C, and C must be the last one added.
const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// --- the list ---

TEST(ManyComposite, InsertsByPositionAndAppendsPastTheEnd)
{
    ManyComposite list;
    list.add(named("A"));
    list.add(named("C"));
    // Position 1 holds C at this point, so B goes in before it and C moves to 2.
    list.add(1, named("B"));
    EXPECT_EQ(namesOf(list), abc);
    // With three members, position 5 leaves no gap: D lands at index 3.
    list.add(5, named("D"));
    EXPECT_EQ(namesOf(list), (QStringList{"A", "B", "C", "D"}));
    list.add(-1, named("E")); // refused
    list.add(nullptr);
    // Neither the negative position nor the null added an entry, so the four from before remain.
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.last()->shortName(), QStringLiteral("D"));
}

TEST(ManyComposite, MoveToSwapsAndRefusesWhatItCannotDo)
{
    ManyComposite list;
    for (const auto& n : abc)
        list.add(Element::make(n));
    const auto c = list.get(2);
    // An exchange, not a shift: C at 2 and A at 0 trade places, giving C, B, A. Shifting would
    // have given C, A, B.
    list.moveTo(0, c.get());
    EXPECT_EQ(namesOf(list), (QStringList{"C", "B", "A"}));
    const auto outsider = named("X");
    list.moveTo(0, outsider.get());
    // Here 3 equals the count and is refused, although add takes a position past the end as an
    // append.
    list.moveTo(3, c.get());
    list.moveTo(-1, c.get());
    EXPECT_EQ(namesOf(list), (QStringList{"C", "B", "A"}));
}

TEST(ManyComposite, LookupsOutOfRangeAnswerNone)
{
    ManyComposite list;
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    const auto a = named("A");
    list.add(a);
    EXPECT_EQ(list.get(1), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
    EXPECT_EQ(list.indexOf(named("B").get()), -1);
    // Removing something that is not a member leaves the list as it was, so the count stays 1.
    list.remove(named("B").get());
    EXPECT_EQ(list.count(), 1);
    list.remove(a.get());
    EXPECT_EQ(list.count(), 0);
}

TEST(ManyComposite, IterationIsLiveAndSafeWhenTheListChanges)
{
    ManyComposite list;
    for (const auto& n : abc)
        list.add(Element::make(n));
    auto it = list.iter();
    ASSERT_TRUE(it->hasNext());
    EXPECT_EQ(it->next()->shortName(), QStringLiteral("A"));
    list.removeAll();
    // The iterator reads the list itself. A snapshot would still have B and C to give; here
    // nothing is left, and next() answers null instead of reaching past the end.
    EXPECT_FALSE(it->hasNext());
    EXPECT_EQ(it->next(), nullptr);
}

// --- one child, none ---

TEST(OneComposite, HoldsAtMostOneAndRemoveDropsItWhateverIsAsked)
{
    OneComposite one;
    const auto a = named("A");
    const auto b = named("B");
    one.add(a);
    EXPECT_EQ(one.indexOf(b.get()), -1);
    EXPECT_EQ(one.indexOf(a.get()), 0);
    EXPECT_EQ(one.count(), 1);
    one.add(7, b); // the position is ignored; B replaces A
    EXPECT_EQ(one.first(), b);
    EXPECT_EQ(one.get(1), nullptr);
    // The argument is not compared with the child: A was replaced earlier, yet asking for its
    // removal drops B.
    one.remove(a.get());
    EXPECT_EQ(one.count(), 0);
    EXPECT_EQ(one.first(), nullptr);
    one.postSerialize(); // no child: only its own id moves
}

TEST(ZeroComposite, StaysEmptyAndIsShared)
{
    const auto& zero = ZeroComposite::instance();
    // The instance is shared, so a child kept here would turn up wherever else it is used. Both
    // forms of add must therefore drop what they get.
    zero->add(named("A"));
    zero->add(0, named("A"));
    EXPECT_EQ(zero->count(), 0);
    EXPECT_EQ(zero->first(), nullptr);
    EXPECT_EQ(zero->indexOf(nullptr), -1);
    EXPECT_FALSE(zero->iter()->hasNext());
    // Cloning hands back the same object; the comparison is between pointers, not contents.
    EXPECT_EQ(zero->newClone(), zero);
    EXPECT_EQ(zero->shortName(), QStringLiteral("ZeroOperation"));
}

// --- the linked list ---

class LinkedCompositeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order fixes the roles: T and B become the end tiles and A the only one between them.
        // GoogleTest builds a new fixture for each test, so each starts from T, A, B.
        for (auto* t : {&top_, &a_, &bottom_})
            linked_.add(*t);
    }

    LinkedComposite linked_;
    std::shared_ptr<Tile> top_ = Tile::make(QStringLiteral("T"));
    std::shared_ptr<Tile> a_ = Tile::make(QStringLiteral("A"));
    std::shared_ptr<Tile> bottom_ = Tile::make(QStringLiteral("B"));
};

TEST_F(LinkedCompositeTest, InsertsBetweenTheFixedEnds)
{
    linked_.add(1, Tile::make(QStringLiteral("x")));
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "x", "A", "B"}));
    EXPECT_EQ(linked_.count(), 4);
    // From T, x, A, B, the y goes behind A and the z in front of it, which leaves A at index 3 and
    // B at 5.
    linked_.addAfter(a_.get(), Tile::make(QStringLiteral("y")));
    linked_.insertBefore(a_.get(), Tile::make(QStringLiteral("z")));
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "x", "z", "A", "y", "B"}));
    EXPECT_EQ(linked_.indexOf(bottom_.get()), 5);
    EXPECT_EQ(linked_.get(3), a_);
    EXPECT_EQ(linked_.first(), top_);
    EXPECT_EQ(linked_.last(), bottom_);
    // The links agree in both directions.
    EXPECT_EQ(bottom_->prev()->next(), static_cast<LinkedTile*>(bottom_.get()));
    linked_.add(6, Tile::make(QStringLiteral("end"))); // at the count: an append
    EXPECT_EQ(linked_.last()->shortName(), QStringLiteral("end"));
}

TEST_F(LinkedCompositeTest, RefusesRequestsOutsideTheEnds)
{
    const auto x = Tile::make(QStringLiteral("x"));
    linked_.add(0, x);                // before the first end tile
    // Stricter than ManyComposite: with three tiles, position 3 would append, but 4 is refused.
    linked_.add(4, x);                // past the count
    linked_.add(-1, x);
    linked_.addAfter(bottom_.get(), x);
    linked_.insertBefore(top_.get(), x);
    // A tile has a single pair of links, so it cannot stand at two places in the chain.
    linked_.add(a_);                  // already a member
    linked_.add(named("plain"));      // not a tile
    linked_.remove(top_.get());       // end tiles stay
    linked_.remove(bottom_.get());
    linked_.remove(x.get());          // not a member
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "A", "B"}));
    EXPECT_EQ(linked_.count(), 3);
    // Five refused requests offered x, and none may leave a link behind on it.
    EXPECT_EQ(x->prev(), nullptr);
    EXPECT_EQ(x->next(), nullptr);
    EXPECT_EQ(linked_.indexOf(x.get()), -1);
    EXPECT_EQ(linked_.get(3), nullptr);
}

TEST_F(LinkedCompositeTest, RemoveUnlinksAndTheStoreLetsGo)
{
    std::weak_ptr<Tile> watch = a_;
    const LinkedTile* tileA = a_.get();
    // Leaves the container as the only owner, so that the removal below decides whether the tile
    // dies.
    a_.reset();
    // get(1) returns a temporary owner that lasts until this statement ends; expiry can only be
    // checked after it.
    linked_.remove(linked_.get(1).get());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "B"}));
    EXPECT_EQ(top_->next(), static_cast<LinkedTile*>(bottom_.get()));
    EXPECT_EQ(bottom_->prev(), static_cast<LinkedTile*>(top_.get()));
    // The tile is gone by now, so its old address serves only as a key to look up.
    EXPECT_EQ(linked_.member(tileA), nullptr);

    // Unlike remove, this takes the end tiles too, and the emptied chain can be filled again from
    // nothing.
    linked_.removeAll();
    EXPECT_EQ(linked_.count(), 0);
    EXPECT_EQ(linked_.first(), nullptr);
    linked_.add(Tile::make(QStringLiteral("again")));
    EXPECT_EQ(namesOf(linked_), (QStringList{"again"}));
}

TEST_F(LinkedCompositeTest, IterationStopsAtALinkThatLeavesTheContainer)
{
    // Links run on across containers: the bottom end links on to a tile held elsewhere.
    const auto outside = Tile::make(QStringLiteral("outside"));
    LinkedTile::link(*bottom_, *outside);
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "A", "B"}));
    // A broken chain ends the walk instead of handing out a stranger.
    a_->next(outside.get());
    EXPECT_EQ(namesOf(linked_), (QStringList{"T", "A"}));
    // B was never removed, but the search for an index follows the links and stops after A, so B
    // is not found.
    EXPECT_EQ(linked_.indexOf(bottom_.get()), -1);
}

TEST(LinkedTile, UnlinkWithOneNeighbourLeavesNoLinkOnTheDetachedTile)
{
    Tile a(QStringLiteral("a")), b(QStringLiteral("b"));
    LinkedTile::link(a, b);
    // b has a neighbour on one side only; unlinking must clear its own prev as well as a's next.
    b.unlink();
    EXPECT_EQ(a.next(), nullptr);
    EXPECT_EQ(b.prev(), nullptr);
}

// --- active child ---

TEST(ActiveComposite, ActivatingSwapsToTheFront)
{
    ActiveComposite panels;
    for (const auto& n : abc)
        panels.add(Element::make(n));
    // Adding makes the newcomer active, so the last one added, C, is active while still standing
    // at index 2.
    EXPECT_EQ(panels.active()->shortName(), QStringLiteral("C"));
    EXPECT_EQ(namesOf(panels), abc); // adding does not reorder
    panels.activate(panels.get(2).get());
    EXPECT_EQ(namesOf(panels), (QStringList{"C", "B", "A"}));
    const auto b = panels.get(1);
    panels.activate(panels.get(0).get());
    // B at 1 trades places with C at 0, so the order becomes B, C, A.
    panels.activate(b.get());
    EXPECT_EQ(panels.active(), b);
    panels.activate(named("X").get()); // not a child: refused
    EXPECT_EQ(panels.active(), b);
    // Already at the front: made active all the same.
    panels.activate(panels.get(0).get());
    EXPECT_EQ(panels.active(), panels.get(0));
}

TEST(ActiveComposite, RemovingTheActiveChildActivatesTheFirst)
{
    ActiveComposite panels;
    const auto a = named("A");
    const auto b = named("B");
    panels.add(b);
    // Puts A in front of B and makes it active, so its removal leaves B as both the first and the
    // only candidate.
    panels.add(0, a);
    ASSERT_EQ(panels.active(), a);
    panels.remove(a.get());
    EXPECT_EQ(panels.active(), b);
    EXPECT_EQ(panels.count(), 1);
    panels.remove(b.get());
    EXPECT_EQ(panels.active(), nullptr);
    EXPECT_EQ(panels.count(), 0);
    // Were the active child set before the list accepted it, a would be active without being a
    // member.
    panels.add(-2, a); // refused by the list, so not active either
    EXPECT_EQ(panels.active(), nullptr);
}

TEST(ActiveComposite, CloneIsEmptyWithThreeConsecutiveIds)
{
    ActiveComposite panels;
    panels.add(named("A"));
    const auto copy = std::static_pointer_cast<ActiveComposite>(panels.newClone());
    EXPECT_EQ(copy->count(), 0);
    EXPECT_EQ(copy->all().count(), 0);
    EXPECT_EQ(copy->all().oid(), copy->oid() + 2);

    const int32_t outer = panels.oid();
    const int32_t list = panels.all().oid();
    const int32_t child = panels.active()->oid();
    panels.postSerialize();
    // The child is reachable both through the list and as the active one. It must still move once:
    // a second pass would put it 200000000 higher.
    EXPECT_EQ(panels.oid(), outer + 100000000);
    EXPECT_EQ(panels.all().oid(), list + 100000000);
    EXPECT_EQ(panels.active()->oid(), child + 100000000);
}

// --- debug dumps ---

TEST(ContainerDumps, ListKindsPrintTheirChildrenOneLevelDeeper)
{
    ManyComposite list;
    list.add(named("A"));
    list.add(named("B"));
    // Lines are separated by carriage returns, and skipping empty parts drops the piece a closing
    // separator leaves.
    const QStringList lines = list.toString().split(QChar(13), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[ManyComposite]")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  [A]")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  [B]")));

    LinkedComposite linked;
    linked.add(Tile::make(QStringLiteral("T")));
    // Not every kind lists its children: the chain holds a tile, yet prints only its own line.
    EXPECT_EQ(linked.toString().split(QChar(13), Qt::SkipEmptyParts).size(), 1);
    EXPECT_EQ(OneComposite().toString().split(QChar(13), Qt::SkipEmptyParts).size(), 1);
}

} // namespace
} // namespace varnel
