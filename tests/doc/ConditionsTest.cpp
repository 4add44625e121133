#include "doc/Conditions.h"
#include "common/QtPrinters.h"
#include "common/StandInBlocks.h"
#include "doc/Logical.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using testing::StandInBlock;

// Both a block and an IdentifiedCell, so that kind conditions can be tried against its own class,
// a base class and an interface. The identifier is optional because a cell without one must not
// match, not even when the condition holds a null string.
class StandInCell final : public StandInBlock, public IdentifiedCell {
public:
    explicit StandInCell(std::optional<QString> id)
        : StandInBlock("Cell")
        , id_(std::move(id))
    {
        // The same flag and level as the Part subject, so the two differ by class and identifier
        // and not by depth.
        part = true;
        level = 5;
    }
    std::optional<QString> cellIdentifier() const override { return id_; }

private:
    std::optional<QString> id_;
};

// A book: not a block, at depth 2.
class Book final : public Logical {
public:
    // The child container has to exist before the search test adds a page to the book.
    Book() { setChildren(std::make_shared<ManyComposite>()); }
    int depth() const override { return 2; }
    QString shortName() const override { return QStringLiteral("Book"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

// A condition that answers a fixed value and counts how often it was asked.
class Fixed final : public Condition {
public:
    explicit Fixed(bool answer)
        : answer_(answer)
    {
    }
    using Condition::value;
    // Overriding one overload of value hides the others in this class; the using declaration above
    // brings them back.
    bool value(DocElement*) const override
    {
        ++asked;
        return answer_;
    }
    QString shortName() const override { return QStringLiteral("Fixed"); }
    // Mutable because value() is const but still has to count.
    mutable int asked = 0;

private:
    bool answer_;
};

// NotABlock stands for the book and None for a null element, the two subjects for which a
// condition cannot rely on having a block.
enum class Subject { Part, Page, Token, Cell, CellWithoutId, NotABlock, None };

struct ConditionCase {
    // Becomes part of the test name, where GoogleTest accepts only letters and digits, so no
    // blanks here.
    const char* name;
    // A factory and not a finished condition: the table is set up before the tests run, and each
    // test then builds its own object.
    std::function<std::shared_ptr<Condition>()> make;
    Subject subject;
    // Chooses the overload: with a transform and stack, or with the element alone.
    bool withCoordinates;
    bool expected;
};

void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The part: a 2-point frame around (101, 101)-(199, 199), so its outer display rectangle is
// (100, 100)-(200, 200) plus 1e-11 under the identity stack of the search.
class Conditions : public ::testing::TestWithParam<ConditionCase> {
protected:
    // The returned pointer is owned by the fixture, so it is valid only while the current test
    // runs.
    DocElement* subject(Subject s)
    {
        switch (s) {
        case Subject::Part:
            return part.get();
        case Subject::Page:
            return page.get();
        case Subject::Token:
            return token.get();
        case Subject::Cell:
            return cell.get();
        case Subject::CellWithoutId:
            return anonymous.get();
        case Subject::NotABlock:
            return book.get();
        case Subject::None:
            return nullptr;
        }
        return nullptr;
    }

    std::shared_ptr<StandInBlock> part = [] {
        auto p = StandInBlock::framed("Part", 101, 101, 199, 199, 2);
        p->part = true;
        p->level = 5;
        return p;
    }();
    std::shared_ptr<StandInBlock> page = [] {
        auto p = StandInBlock::make("Page", 0, 0, 612, 792);
        // Both flags are set: a page is a part as well, and yet PartCondition must refuse it.
        p->part = p->page = true;
        // One level above the limit of 5 used in the table, so DepthCondition(5) accepts it, just
        // as it accepts the part at exactly 5.
        p->level = 4;
        return p;
    }();
    std::shared_ptr<StandInBlock> token = [] {
        auto t = StandInBlock::make("Token", 0, 0, 10, 10);
        // Neither the part flag nor a level is set, and both PartCondition and DepthCondition(5)
        // are expected to refuse the token.
        t->token = true;
        return t;
    }();
    std::shared_ptr<StandInCell> cell = std::make_shared<StandInCell>(QStringLiteral("text-1"));
    std::shared_ptr<StandInCell> anonymous = std::make_shared<StandInCell>(std::nullopt);
    std::shared_ptr<Book> book = std::make_shared<Book>();
};

TEST_P(Conditions, AnswerAsTheirKindSays)
{
    const auto& c = GetParam();
    const auto condition = c.make();
    DocElement* e = subject(c.subject);
    Transform tran(1, 1, 1, 1, 0.1, 1, 1);
    MatrixStack stack;
    // The one-argument call gives the condition no transform, so a condition about position cannot
    // place the element and answers false.
    EXPECT_EQ(c.withCoordinates ? condition->value(e, tran, stack) : condition->value(e), c.expected);
}

// The small surplus of the outer rectangle described above the fixture. Rows that test exact edges
// add it, since plain 100 or 200 would miss the edge by that amount.
constexpr double s = 1e-11;

template <class C, class... Args> std::function<std::shared_ptr<Condition>()> make(Args... args)
{
    // Captures copies of the arguments, because the factory is called long after this function has
    // returned.
    return [=] { return std::make_shared<C>(args...); };
}

std::function<std::shared_ptr<Condition>()> rectOf(bool encloses, double x, double y, double x2, double y2)
{
    // The return type is spelled out because the two branches yield pointers to different classes,
    // from which a lambda cannot deduce one type.
    return [=]() -> std::shared_ptr<Condition> {
        const RectDouble r(x, y, x2, y2);
        if (encloses)
            return std::make_shared<EnclosesCondition>(r);
        return std::make_shared<IntersectsCondition>(r);
    };
}

// The edge rows depend on the part's outer rectangle of 100 to 200. A rectangle equal to it still
// encloses it, while one that starts at 200 + s only shares an edge and does not intersect. For
// the touch rows, x = 95 lies 5 outside the edge and x = 93 lies 7 outside, on either side of the
// 6 that is passed; x = 150 is inside but far from the line. HasBoundryCondition accepts even the
// book, which is no block.
INSTANTIATE_TEST_SUITE_P(Kinds, Conditions,
    ::testing::Values(ConditionCase { "AndOfPartAndDepth",
                          [] {
                              return std::make_shared<AndCondition>(
                                  std::make_shared<PartCondition>(), std::make_shared<DepthCondition>(5));
                          },
                          Subject::Part, false, true },
        ConditionCase { "OrOfGeometricKindsWithoutCoordinates",
            [] {
                // With coordinates either half would be true, as (150, 150) is inside and x = 95
                // is near the edge; without them both must be false.
                return std::make_shared<OrCondition>(std::make_shared<ContainsCondition>(150, 150),
                    std::make_shared<TouchesCondition>(95, 150, 0, 6));
            },
            Subject::Part, false, false },
        ConditionCase { "OrOfGeometricKindsWithCoordinates",
            [] {
                // Here x = 95 is outside the rectangle, so the first half fails and the true
                // result must come from the second. This shows that the combination hands the
                // coordinates on to its parts.
                return std::make_shared<OrCondition>(std::make_shared<ContainsCondition>(95, 150),
                    std::make_shared<TouchesCondition>(95, 150, 0, 6));
            },
            Subject::Part, true, true },
        ConditionCase { "ContainsInside", make<ContainsCondition>(150.0, 150.0), Subject::Part, true, true },
        ConditionCase {
            "ContainsOutside", make<ContainsCondition>(250.0, 150.0), Subject::Part, true, false },
        ConditionCase {
            "ContainsNotABlock", make<ContainsCondition>(0.0, 0.0), Subject::NotABlock, true, false },
        ConditionCase { "ContainsInverseForm", make<ContainsInverseFormCondition>(150.0, 150.0),
            Subject::Part, true, true },
        ConditionCase { "DepthOfAPart", make<DepthCondition>(5), Subject::Part, false, true },
        ConditionCase { "DepthOfAPage", make<DepthCondition>(5), Subject::Page, false, true },
        ConditionCase { "DepthOfAToken", make<DepthCondition>(5), Subject::Token, false, false },
        ConditionCase { "KindOfItsOwnClass", [] { return ElementKindCondition::of<StandInCell>(); },
            Subject::Cell, false, true },
        ConditionCase { "KindOfABaseClass", [] { return ElementKindCondition::of<Block>(); }, Subject::Cell,
            false, true },
        ConditionCase { "KindOfAnInterface", [] { return ElementKindCondition::of<IdentifiedCell>(); },
            Subject::Cell, false, true },
        ConditionCase { "KindOfAnotherClass", [] { return ElementKindCondition::of<StandInCell>(); },
            Subject::Part, false, false },
        ConditionCase { "KindOfNoElement", [] { return ElementKindCondition::of<Block>(); }, Subject::None,
            false, false },
        ConditionCase {
            "EnclosesEqual", rectOf(true, 100 + s, 100 + s, 200 + s, 200 + s), Subject::Part, true, true },
        ConditionCase { "EnclosesLarger", rectOf(true, 0, 0, 300, 300), Subject::Part, true, true },
        ConditionCase { "EnclosesPartly", rectOf(true, 0, 0, 150, 300), Subject::Part, true, false },
        ConditionCase {
            "EnclosesWithoutCoordinates", rectOf(true, 0, 0, 300, 300), Subject::Part, false, false },
        ConditionCase { "HasBoundry", make<HasBoundryCondition>(), Subject::NotABlock, false, true },
        ConditionCase { "IdSame", make<IdCondition>(QStringLiteral("text-1")), Subject::Cell, false, true },
        ConditionCase {
            "IdOther", make<IdCondition>(QStringLiteral("text-10")), Subject::Cell, false, false },
        ConditionCase { "IdNone", make<IdCondition>(QString()), Subject::CellWithoutId, false, false },
        ConditionCase {
            "IdNotACell", make<IdCondition>(QStringLiteral("text-1")), Subject::Part, false, false },
        ConditionCase { "IntersectsOverlap", rectOf(false, 150, 150, 300, 300), Subject::Part, true, true },
        ConditionCase {
            "IntersectsAtAnEdge", rectOf(false, 200 + s, 0, 300, 300), Subject::Part, true, false },
        ConditionCase { "PartOfAPart", make<PartCondition>(), Subject::Part, false, true },
        ConditionCase { "PartOfAToken", make<PartCondition>(), Subject::Token, false, false },
        ConditionCase { "PartOfAPage", make<PartCondition>(), Subject::Page, false, false },
        ConditionCase { "TextOfAToken", make<TextCondition>(), Subject::Token, false, true },
        ConditionCase { "TextOfAPart", make<TextCondition>(), Subject::Part, false, false },
        ConditionCase { "TouchesOutsideTheLine", make<TouchesCondition>(95.0, 150.0, 0.0, 6.0), Subject::Part,
            true, true },
        ConditionCase {
            "TouchesOnTheLine", make<TouchesCondition>(101.0, 150.0, 0.0, 6.0), Subject::Part, true, true },
        ConditionCase {
            "TouchesInside", make<TouchesCondition>(150.0, 150.0, 0.0, 6.0), Subject::Part, true, false },
        ConditionCase {
            "TouchesTooFar", make<TouchesCondition>(93.0, 150.0, 0.0, 6.0), Subject::Part, true, false },
        ConditionCase { "TouchesWithoutCoordinates", make<TouchesCondition>(95.0, 150.0, 0.0, 6.0),
            Subject::Part, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Combinations, AskTheSecondConditionOnlyWhenTheFirstDoesNotDecide)
{
    auto no = std::make_shared<Fixed>(false);
    auto yes = std::make_shared<Fixed>(true);
    // Shared by all four combinations, so its counter adds up over the whole test.
    auto probe = std::make_shared<Fixed>(true);
    // A false first half settles an And and a true one settles an Or, so the probe must not be
    // asked in these two lines.
    EXPECT_FALSE(AndCondition(no, probe).value(nullptr));
    EXPECT_TRUE(OrCondition(yes, probe).value(nullptr));
    EXPECT_EQ(probe->asked, 0);
    // With the first answers swapped nothing is settled yet, so the probe is asked once by each,
    // which makes two.
    EXPECT_TRUE(AndCondition(yes, probe).value(nullptr));
    EXPECT_TRUE(OrCondition(no, probe).value(nullptr));
    EXPECT_EQ(probe->asked, 2);
}

TEST(SearchByIdentifier, FindsTheCellWithinDepthFiveAndNotInsideIt)
{
    auto book = std::make_shared<Book>();
    auto page = StandInBlock::make("Page", 0, 0, 612, 792);
    page->level = 4;
    auto group = StandInBlock::make("Group", 0, 0, 100, 100);
    group->level = 5;
    auto wanted = std::make_shared<StandInCell>(QStringLiteral("text-b"));
    auto deeper = std::make_shared<StandInCell>(QStringLiteral("text-c"));
    // Far beyond the limit of 5, so this cell must stay hidden although its class and identifier
    // would match.
    deeper->level = 99;
    book->add(page);
    // Has the right class but another identifier and comes first, so a search that looked at the
    // class alone would return it.
    page->add(std::make_shared<StandInCell>(QStringLiteral("text-a")));
    page->add(group);
    // Lies one step further down than the other cells, so the search has to go into the group,
    // whose level 5 is just within the limit.
    group->add(wanted);
    page->add(deeper);

    const auto find = [&](const QString& id) {
        SearchResults results;
        // The first condition limits how deep the search goes, the second decides which of the
        // elements it reaches are collected.
        book->search(DepthCondition(5),
            AndCondition(ElementKindCondition::of<StandInCell>(), std::make_shared<IdCondition>(id)),
            results);
        // Null when nothing was collected, which is how the misses below show up.
        return results.first();
    };
    EXPECT_EQ(find("text-b"), wanted);
    EXPECT_EQ(find("text-c"), nullptr); // beyond the depth limit
    EXPECT_EQ(find("text-x"), nullptr);
}

} // namespace
} // namespace varnel
