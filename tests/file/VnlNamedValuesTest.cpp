/*
 * Tests how named cells, formula spans and check boxes get their values when a document is opened
 * from generated XML. Each test packs the XML as content.xml into a zip fixture, lets a
 * PackageBuilder build the package, and reads the results through the package's registry, by name
 * or in registration order. Three shapes are used: a small mix with forward references and a
 * cycle, a long chain, and a ring. The expressions are taken out of the registry again with
 * removeYourExp before a test ends.
 */
#include "common/FakeFontManager.h"
#include "common/GeneratedFiles.h"
#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "base/FileDesc.h"
#include "base/NumberText.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "expr/Expressions.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "text/ExpToken.h"

#include <gtest/gtest.h>

#include <map>

namespace varnel {
namespace {

using namespace varnel::testing;

// Cells that read one another by name, in an order where some read a name registered after
// them: a reads b, b reads c, d reads a, e's formula reads a and b, p and q read each other (and
// fail), f's formula reads q, and a check box reads d.
QByteArray namedCellsContent()
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><varnel:document xmlns:varnel="http://varneldoc.org/ns/vnl" xmlns:svg="http://www.w3.org/2000/svg"><varnel:version varnel:vnl-version="1.00"/><varnel:styles>)"
                     R"(<varnel:style varnel:name="B1"><varnel:book-properties varnel:number-of-columns="2" varnel:page-gap="18.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="PS1"><varnel:page-properties varnel:page-width="612.0" varnel:page-height="792.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="G1"><varnel:graphic-properties varnel:shape-line-width="1.0pt" varnel:shape-line-color="#000000"/></varnel:style>)"
                     R"(</varnel:styles><varnel:package><varnel:book varnel:book-style="B1" varnel:page-style="PS1"><varnel:page xml:id="page-1">)";
    // Appends one cell to xml. A null formula leaves plain text alone; otherwise a second span
    // carries the formula with a stored text of 0, so the 21 expected for e can only come from
    // evaluating it.
    const auto cell = [&xml](int n, const char* name, const char* text, const char* formula) {
        xml += "<varnel:cell xml:id=\"text-" + QByteArray::number(n)
            + R"(" varnel:graph-style="G1" varnel:cell-security="CS1" varnel:x="10.0" varnel:y="10.0" varnel:x2="200.0" varnel:y2="100.0"><varnel:text-canvas varnel:name=")"
            + name + R"("><varnel:text-line varnel:first="true"><varnel:span>)" + text + "</varnel:span>";
        if (formula)
            xml += "<varnel:span varnel:formula=\"" + QByteArray(formula) + "\">0</varnel:span>";
        xml += "</varnel:text-line></varnel:text-canvas></varnel:cell>";
    };
    cell(1, "a", "b + 1", nullptr);
    cell(2, "b", "c * 2", nullptr);
    cell(3, "c", "5", nullptr);
    cell(4, "d", "a - 3", nullptr);
    cell(5, "e", "", "a + b");
    cell(6, "p", "q + 1", nullptr);
    cell(7, "q", "p + 1", nullptr);
    cell(8, "f", "", "q");
    // The stored value is false while d comes to 8, so the box reads checked only if d > 5 was
    // evaluated.
    xml += R"(<varnel:checkbox xml:id="check-1" varnel:value="false" varnel:name="big" varnel:formula="d > 5" varnel:checkbox-security="CBS1" varnel:x="0.0" varnel:x2="10.0" varnel:y="0.0" varnel:y2="10.0"/>)";
    return xml + "</varnel:page></varnel:book></varnel:package></varnel:document>";
}

// What the named values and the expression holders answer: each name's value, each formula
// token's text and width, each check box's state.
std::map<QString, QString> answers(CorePackage& pack)
{
    // Keys begin with "name" or "expression", so both kinds fit in one map and a single comparison
    // covers everything.
    std::map<QString, QString> seen;
    for (const auto& [name, holder] : pack.registry().names()) {
        (void)holder;
        const auto value = pack.evalOf(name);
        seen[QStringLiteral("name ") + name] = value->string().value_or(QStringLiteral("<none>"));
    }
    int n = 0;
    for (ValueHolder* holder : pack.registry().expressions()) {
        // The key is the holder's position in the registry, so comparing two snapshots compares
        // the registration order too.
        const QString key = QStringLiteral("expression %1").arg(n++);
        if (auto* token = dynamic_cast<ExpToken*>(holder))
            seen[key] = token->string() + QLatin1Char(' ') + QString::number(token->widthMetricsInstant());
        else if (auto* box = dynamic_cast<CheckBox*>(holder))
            seen[key] = box->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
    }
    return seen;
}

TEST(VnlNamedValues, OpeningRegistersInOneWaveWithTheSameValuesAsOneNameAtATime)
{
    RecordCodes log;
    ZipFixture zip({ { QStringLiteral("content.xml"), namedCellsContent() } });
    PackageBuilder builder(nullptr, FileDesc::newDesc(zip.path()), false);
    ASSERT_TRUE(builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
        << log.codes().join(QLatin1Char(' ')).toStdString();
    CorePackage& pack = *builder.package();
    const auto opened = answers(pack);
    const auto number = [&pack](const char* name) { return pack.evalOf(QString::fromLatin1(name))->number(); };
    // c is 5, so b is 5 * 2 = 10, a is 10 + 1 = 11, d is 11 - 3 = 8 and e is 11 + 10 = 21.
    EXPECT_EQ(number("a"), 11.0);
    EXPECT_EQ(number("d"), 8.0);
    EXPECT_EQ(number("e"), 21.0);
    EXPECT_EQ(number("p"), -1.0); // a cell on a cycle reads as one that reads itself
    // Nine names (a to f, p, q and big) and three expressions: the formulas of e and f, then the
    // check box at index 2.
    EXPECT_EQ(opened.size(), 12u);
    EXPECT_EQ(opened.at(QStringLiteral("expression 2")), QStringLiteral("checked"));

    // The same tree registered one holder at a time, each name propagated as it comes.
    for (const auto& book : pack.books())
        book->removeYourExp(pack);
    // The second registration has to start from an empty registry, or leftovers of the first could
    // supply the values.
    ASSERT_TRUE(pack.registry().names().empty());
    for (const auto& book : pack.books())
        book->addYourExp(pack);
    // The snapshot includes token widths, so this comes after all books are registered and before
    // the comparison.
    pack.setMetricsPropagate();
    EXPECT_EQ(answers(pack), opened);
    pack.removeYourExp(pack);
    EXPECT_TRUE(pack.registry().expressions().empty());
}

// Opens the content as a package, or returns null if the build fails. The fixture and the builder
// end with this call, so the caller's package outlives both.
std::shared_ptr<CorePackage> openedContent(const QByteArray& content)
{
    ZipFixture zip({ { QStringLiteral("content.xml"), content } });
    PackageBuilder builder(nullptr, FileDesc::newDesc(zip.path()), false);
    if (!builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
        return nullptr;
    return builder.package();
}

class LedgerOpen : public ::testing::TestWithParam<int> {};

// For 100 rows the 99 tokens run from 100 at k = 0 down to 2 at k = 98, and n0 reads 100.
// Mismatches are counted and checked once, so a broken chain of 10000 rows gives one failure
// instead of thousands.
TEST_P(LedgerOpen, ShowsEveryFieldOfAChainOfAnyLength)
{
    const int rows = GetParam();
    const auto pack = openedContent(ledgerContent(rows));
    ASSERT_TRUE(pack);
    // The tokens register in document order: the k-th shows rows - k, as its cell reads.
    const auto& tokens = pack->registry().expressions();
    ASSERT_EQ(int(tokens.size()), rows - 1);
    int wrong = 0;
    for (int k = 0; k < rows - 1; ++k) {
        const auto* token = dynamic_cast<ExpToken*>(tokens[std::size_t(k)]);
        const double expected = rows - k;
        if (!token || token->string() != NumberText::fixed(expected, 2)
            || pack->evalOf(QStringLiteral("n%1").arg(k))->number() != expected)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pack->evalOf(QStringLiteral("n0"))->number(), rows);
    pack->removeYourExp(*pack);
}

INSTANTIATE_TEST_SUITE_P(Rows, LedgerOpen, ::testing::Values(100, 600, 2000, 10000));

// A ring opens without a logged code and leaves each token with an empty text. The log is created
// before the opening, so its emptiness covers the build and the direct evaluations, and the E060
// found afterwards can only come from the read of n0.
TEST(RingOpen, EveryFormulaOnTheRingReadsAsOneThatReadsItself)
{
    RecordCodes log;
    const auto pack = openedContent(ringContent(3));
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->registry().expressions().size(), 12u);
    for (ValueHolder* holder : pack->registry().expressions()) {
        auto* token = dynamic_cast<ExpToken*>(holder);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->string(), QString());
        EXPECT_FALSE(Expressions::evaluate(*token->expression()).ok());
    }
    // The cells are on the ring too: each read of one fails.
    EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pack->evalOf(QStringLiteral("n0"))->number(), -1.0);
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E060")});
    pack->removeYourExp(*pack);
}

} // namespace
} // namespace varnel
