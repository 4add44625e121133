/*
 * Checks how packages and books are created, cloned, written and evaluated, and what form part
 * identifiers take. A package owns a registry of named values, and expressions look names up
 * there, climbing from their parent book when they sit inside one. FakeHolder objects stand for
 * named or dependent values and are registered by pointer, so the tests remove them before they go
 * out of scope. Styles are objects shared by pointer between books, which is why many checks
 * compare the objects and not their contents.
 */
#include "common/FakeFontManager.h"
#include "common/RecordingWriter.h"
#include "expr/ExprFakes.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/PartIdentifier.h"
#include "expr/NamedValues.h"
#include "expr/Value.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::FakeHolder;
using testing::FakePlatformFactory;
using testing::RecordingWriter;
using testing::SourceValue;

// For tests that do not need to compare the factory afterwards.
std::shared_ptr<CorePackage> emptyPackage()
{
    return CorePackage::brandNew(std::make_shared<FakePlatformFactory>());
}

// --- package ---

TEST(CorePackage, BrandNewHasNoBooksAndAnEmptyFontManager)
{
    const auto factory = std::make_shared<FakePlatformFactory>();
    const auto pack = CorePackage::brandNew(factory);
    EXPECT_TRUE(pack->books().isEmpty());
    EXPECT_EQ(pack->factory(), factory);
    ASSERT_NE(pack->fontManager(), nullptr);
    EXPECT_TRUE(pack->fontManager()->getEmbeddedFontNames().isEmpty());
    EXPECT_TRUE(pack->registry().names().empty());
    EXPECT_TRUE(pack->registry().expressions().empty());
    // A package is its own pack and belongs to no book, so code climbing the parents can stop
    // here. Its depth is 99 against a book's 2, so the number is not a count of levels.
    EXPECT_EQ(pack->pack(), pack.get());
    EXPECT_EQ(pack->book(), nullptr);
    EXPECT_EQ(pack->depth(), 99);
}

// Differs from brandNew by one book, already attached: parent() and pack() of that book both lead
// back to the package.
TEST(CorePackage, NewPackageHoldsOneNewBookWithThePackageAsParent)
{
    const auto factory = std::make_shared<FakePlatformFactory>();
    const auto pack = CorePackage::newPackage(factory);
    ASSERT_EQ(pack->books().size(), 1);
    const auto book = pack->books().front();
    EXPECT_EQ(book->name(), QStringLiteral("New Book"));
    EXPECT_EQ(book->parent(), pack.get());
    EXPECT_EQ(book->pack(), pack.get());
    EXPECT_EQ(pack->factory(), factory);
    EXPECT_TRUE(pack->fontManager()->getEmbeddedFontNames().isEmpty());
    EXPECT_TRUE(pack->registry().named().empty());
}

TEST(CorePackage, NamedValuesGoThroughTheRegistry)
{
    const auto pack = emptyPackage();
    // A null name cannot be looked up, so addNamed ignores the holder; for that reason this one
    // needs no removeNamed.
    FakeHolder unnamed(QString(), Double::make(1.0));
    pack->addNamed(&unnamed);
    EXPECT_TRUE(pack->registry().named().empty());

    FakeHolder a(QStringLiteral("a"), Double::make(2.0));
    pack->addNamed(&a);
    EXPECT_EQ(pack->valueAt(QStringLiteral("a"))->number(), 2.0);
    EXPECT_EQ(pack->evalOf(QStringLiteral("a"))->number(), 2.0);
    // Answers the address of the package's own registry, not a copy, and passes null through as
    // null.
    EXPECT_EQ(namedValuesOf(pack.get()), &pack->registry());
    EXPECT_EQ(namedValuesOf(nullptr), nullptr);

    // The holder lives on the stack and is destroyed before pack, so the registry must give up its
    // pointer first.
    pack->removeNamed(&a);
    EXPECT_TRUE(pack->valueAt(QStringLiteral("a"))->isUndefined());
    EXPECT_TRUE(pack->registry().named().empty());
}

// The result is the one shared Undefined object and not null, so callers can use it without a null
// check.
TEST(CorePackage, UnknownNamesReadAsTheUndefinedValue)
{
    const auto pack = emptyPackage();
    EXPECT_EQ(pack->valueAt(QStringLiteral("nowhere")), Undefined::instance());
    EXPECT_EQ(pack->evalOf(QStringLiteral("nowhere")), Undefined::instance());
}

TEST(CorePackage, AFailedEvaluationAnswersUndefinedInsteadOfThrowing)
{
    const auto pack = emptyPackage();
    // The source "s+1" belongs to the holder named "s", so evaluating it asks for its own value
    // again. This circle is the failure that evalOf has to turn into Undefined.
    FakeHolder self(QStringLiteral("s"), std::make_shared<SourceValue>(QStringLiteral("s+1")));
    pack->addNamed(&self);
    EXPECT_EQ(pack->evalOf(QStringLiteral("s")), Undefined::instance());
    pack->removeNamed(&self);
}

TEST(CorePackage, PropagationReachesDependentExpressionsAndNotForAnEmptyName)
{
    const auto pack = emptyPackage();
    // Declared before the reader, which keeps a pointer to it and must not outlive it.
    QStringList journal;
    FakeHolder reader(QStringLiteral("r"), std::make_shared<SourceValue>(QStringLiteral("a*2")), &journal);
    // The reader is registered as an expression only; it is reached because its source "a*2"
    // mentions a, not because of its own name r.
    pack->registry().addExpression(&reader);

    // An empty name matches no expression, so nothing is notified.
    pack->propagateDown(QString());
    EXPECT_TRUE(journal.isEmpty());

    FakeHolder a(QStringLiteral("a"), Double::make(3.0));
    pack->addNamed(&a); // propagates "a"
    // An entry is the notified holder, then the name that changed. Exactly one is expected, and it
    // is compared before a is removed so that the removal cannot affect it.
    EXPECT_EQ(journal, QStringList{QStringLiteral("r<a")});

    pack->removeNamed(&a);
    pack->registry().removeExpression(&reader);
}

// The name is registered with the package while the expression's parent is the book, so the lookup
// must climb from book to package. With a = 4, "a+1" gives 5.
TEST(CorePackage, ExpressionsInsideABookReadThePackagesNames)
{
    const auto pack = emptyPackage();
    const auto book = CoreBook::brandNew();
    pack->add(book);
    FakeHolder a(QStringLiteral("a"), Double::make(4.0));
    pack->addNamed(&a);

    const auto expression = Expression::make(QStringLiteral("a+1"));
    // Without a parent the expression would have no route to the registry, so this comes before
    // eval(). The pointer is raw and the book has to outlive the expression.
    expression->parent(book.get());
    EXPECT_EQ(expression->eval()->number(), 5.0);
    pack->removeNamed(&a);
}

// Books are copied and attached to the new package, but their style objects are shared with the
// originals.
TEST(CorePackage, CloneHoldsClonesOfTheBooksAndNothingElse)
{
    const auto pack = emptyPackage();
    const auto first = CoreBook::brandNew();
    first->name(QStringLiteral("First"));
    const auto second = CoreBook::brandNew();
    // Values other than the defaults, so a clone that merely started with default styles would not
    // pass.
    second->bookStyle(BookStyle::newBookStyle(3, QStringLiteral("vert"), 4.0, BookStyle::viewOnePage));
    pack->add(first);
    pack->add(second);
    FakeHolder a(QStringLiteral("a"), Double::make(1.0));
    pack->addNamed(&a);

    const auto copy = cloneAs(*pack);
    ASSERT_NE(copy, nullptr);
    const auto books = copy->books();
    ASSERT_EQ(books.size(), 2);
    EXPECT_NE(books[0], first);
    EXPECT_NE(books[1], second);
    EXPECT_EQ(books[0]->bookStyle(), first->bookStyle());
    EXPECT_EQ(books[1]->bookStyle(), second->bookStyle());
    for (const auto& b : books)
        EXPECT_EQ(b->parent(), copy.get());
    // The name a is registered in the source at this point, yet the copy's registry starts empty.
    EXPECT_TRUE(copy->registry().names().empty());
    // A clone has neither font manager nor factory, unlike a package from brandNew, so code that
    // needs them cannot work on a bare clone.
    EXPECT_EQ(copy->fontManager(), nullptr);
    EXPECT_EQ(copy->factory(), nullptr);
    pack->removeNamed(&a);
}

// --- book ---

TEST(CoreBook, BrandNewTakesTheDefaultStyles)
{
    const auto book = CoreBook::brandNew();
    EXPECT_EQ(book->name(), QStringLiteral("New Book"));
    EXPECT_EQ(book->pageCount(), 0);
    EXPECT_EQ(book->depth(), 2);
    EXPECT_EQ(book->book(), book.get());
    EXPECT_EQ(book->pack(), nullptr);

    const auto& size = *book->pageSizeStyle();
    EXPECT_EQ(size.pageSizeName(), QStringLiteral("Letter"));
    EXPECT_EQ(size.sizeText(), QStringLiteral("8.5 X 11"));
    // Sizes are in points, 72 to the inch: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_EQ(size.pWidth(), 612.0);
    EXPECT_EQ(size.pHeight(), 792.0);
    EXPECT_EQ(size.printOrientation(), AbsPageSizeStyle::portrait);

    const auto& layout = *book->bookStyle();
    EXPECT_EQ(layout.numberOfColumns(), 1);
    EXPECT_EQ(layout.pageScrollDirection(), QStringLiteral("horz"));
    EXPECT_EQ(layout.pageGap(), 18.0);
    EXPECT_EQ(layout.preferredView(), BookStyle::viewBook);

    const auto& cell = *book->cellStyle();
    EXPECT_EQ(cell.fontName(), QStringLiteral("Tinos Regular"));
    EXPECT_EQ(cell.fontSize(), 12.0);
    ASSERT_TRUE(cell.fontColor().has_value());
    // argb() is a signed 32-bit number, so the opaque colour literal needs a cast; opaque black is
    // negative.
    EXPECT_EQ(cell.fontColor()->argb(), static_cast<int32_t>(0xFF000000u));
    EXPECT_EQ(cell.wordSpace(), 0.0);
    EXPECT_EQ(cell.charSpace(), 0.0);
    EXPECT_EQ(cell.lineSpace(), 0.0);
    EXPECT_EQ(cell.fontUnderlined(), TextStyle::notUnderlined);
    EXPECT_EQ(cell.alignmentHorz(), ParagStyle::alignLeft);
    EXPECT_EQ(cell.alignmentVert(), CellStyle::alignTop);

    const auto& graph = *book->graphStyle();
    ASSERT_TRUE(graph.fillColor().has_value());
    ASSERT_TRUE(graph.lineColor().has_value());
    EXPECT_EQ(graph.fillColor()->argb(), static_cast<int32_t>(0xFFFFFFFFu));
    EXPECT_EQ(graph.lineColor()->argb(), static_cast<int32_t>(0xFF000000u));
    EXPECT_EQ(graph.lineThickness(), 2.0);
    EXPECT_EQ(graph.opacity(), 1.0);
    // One object serves both roles at first, so a style is changed by setting another object and
    // not by editing the shared one.
    EXPECT_EQ(book->graphPageStyle(), book->graphStyle()); // the same default object

    // Nothing above a book: it answers its own styles' values.
    EXPECT_EQ(book->fontNameInherited(), QStringLiteral("Tinos Regular"));
    EXPECT_EQ(book->fontSizeInherited(), 12.0);
    EXPECT_EQ(book->lineThicknessPartInherited(), 2.0);
    // The cell style doubles as the book's text style; both getters answer the same object.
    EXPECT_EQ(book->textStyle(), book->cellStyle());
}

// The kind of style decides, not its contents: a fragment style is dropped without an error, while
// even the null cell style replaces the current one.
TEST(CoreBook, TextStyle33TakesOnlyACellStyle)
{
    const auto book = CoreBook::brandNew();
    const auto before = book->cellStyle();
    book->textStyle33(FragmentStyle::nullFragmentStyle());
    EXPECT_EQ(book->cellStyle(), before);
    book->textStyle33(CellStyle::nullCellStyle());
    EXPECT_EQ(book->cellStyle(), CellStyle::nullCellStyle());
}

TEST(CoreBook, ValueSetsComeFromItsStyles)
{
    const auto book = CoreBook::brandNew();
    // Only the page style is replaced, so the two sources can be told apart: part thickness and
    // opacity stay at 2.0 and 1.0 from graphStyle, while page opacity becomes 0.25.
    book->graphPageStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), std::nullopt, 0.5, 0.25));
    EXPECT_EQ(book->fontSizeSet().singleValue()->number(), 12.0);
    EXPECT_EQ(book->lineThicknessPartSet().singleValue()->number(), 2.0);
    EXPECT_EQ(book->opacityPartSet().singleValue()->number(), 1.0);
    EXPECT_EQ(book->opacityPageSet().singleValue()->number(), 0.25);
    EXPECT_EQ(book->alignmentVertSet().size(), 1u);
}

TEST(CoreBook, NumOfRowsOfABookWithoutPagesIsZero)
{
    // brandNew fills in the default styles and the bare constructor does not, so the row count
    // must reach zero without relying on a book style.
    EXPECT_EQ(CoreBook::brandNew()->numOfRows(), 0);
    EXPECT_EQ(std::make_shared<CoreBook>()->numOfRows(), 0); // no book style read yet
}

// The book's name is carried by all three calls, and with no pages nothing is written between book
// and bookEnd.
TEST(CoreBook, ABookWithoutPagesWritesStartBookAndEnd)
{
    const auto book = CoreBook::brandNew();
    book->name(QStringLiteral("B"));
    RecordingWriter writer;
    book->writeVNL(writer);
    EXPECT_EQ(writer.calls,
              (QStringList{QStringLiteral("bookStart B"), QStringLiteral("book B"), QStringLiteral("bookEnd B")}));
}

TEST(CoreBook, CloneSharesTheStylesAndNotTheName)
{
    const auto book = CoreBook::brandNew();
    book->name(QStringLiteral("Source"));
    // Both graph styles start as the same object. Changing one makes them differ, so a clone that
    // mixed them up would fail the two comparisons below.
    book->graphStyle(GraphStyle::inheritGraphStyle());
    const auto copy = cloneAs(*book);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), QStringLiteral("New Book"));
    EXPECT_EQ(copy->pageSizeStyle(), book->pageSizeStyle());
    EXPECT_EQ(copy->bookStyle(), book->bookStyle());
    EXPECT_EQ(copy->cellStyle(), book->cellStyle());
    EXPECT_EQ(copy->graphStyle(), book->graphStyle());
    EXPECT_EQ(copy->graphPageStyle(), book->graphPageStyle());
    // The copy is unattached until it is added to a package.
    EXPECT_EQ(copy->parent(), nullptr);
}

// --- identifiers ---

class Identifiers : public ::testing::TestWithParam<const char*> {};

TEST_P(Identifiers, AreThePrefixAndALowerCaseVersion4Uuid)
{
    const QString prefix = QString::fromLatin1(GetParam());
    // The 4 marks the UUID version and [89ab] its variant. The object is static so the pattern is
    // built once for all the prefixes.
    static const QRegularExpression form(QStringLiteral(
        "^[a-z]+-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString id = newPartIdentifier(prefix);
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_TRUE(id.startsWith(prefix + QLatin1Char('-')));
    // A UUID is 36 characters and the joining hyphen makes 37, so "text" gives 41.
    EXPECT_EQ(id.size(), prefix.size() + 37);
    // The same prefix asked twice must give two identifiers, since nothing but the UUID part
    // separates parts of one kind.
    EXPECT_NE(newPartIdentifier(prefix), id);
}

// Prefixes must be lower-case letters only, because the pattern accepts nothing else before the
// first hyphen.
INSTANTIATE_TEST_SUITE_P(KindPrefixes, Identifiers,
                         ::testing::Values("text", "check", "image", "page", "ellipse", "group", "line", "path",
                                           "radio", "rect", "trans"));

} // namespace
} // namespace varnel
