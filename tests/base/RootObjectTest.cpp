/*
 * Checks how objects number, print, clone and compare themselves, and the text stream they print
 * into. Components draw their ids from one shared counter; a test that expects exact ids sets it
 * or reads it first, so it does not depend on what ran before.
 */
#include "base/TabbedStream.h"
#include "base/VnlObj.h"
#include "expr/Value.h"

#include <gtest/gtest.h>

#include <climits>

namespace varnel {
namespace {

// Dump lines end in a lone carriage return, with no line feed.
const QString CR(QChar(13));

// A component with a value that its clone copies, to show the two steps.
class Sample final : public CoreComponent {
public:
    int payload = 0;
    QString shortName() const override { return QStringLiteral("Sample"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Sample>(); }
    // The base copies its own values first. The cast needs source to be a Sample, as it is when
    // cloneAs is given one.
    void setCloneValues(const CoreComponent& source) override
    {
        CoreComponent::setCloneValues(source);
        payload = static_cast<const Sample&>(source).payload;
    }
};

// A null newClone marks a component that cannot be cloned; cloneVNL passes the null on.
class NoClone final : public CoreComponent {
public:
    QString shortName() const override { return QStringLiteral("NoClone"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

class Plain final : public VnlObj {
public:
    QString shortName() const override { return QStringLiteral("Plain"); }
};

TEST(RootObject, DumpLineOfDateIsItsStampText)
{
    CoreComponent::setNextOidForTesting(1234);
    Date date;
    EXPECT_EQ(date.oid(), 1234);
    // The printed id is the remainder by 1000, so 1234 shows as 234. Plain is not a CoreComponent
    // and prints no id.
    EXPECT_EQ(date.toString(), QStringLiteral("[Date][234]") + CR);
    EXPECT_EQ(Plain().toString(), QStringLiteral("[Plain]") + CR);
}

TEST(RootObject, DumpIndentsTwoBlanksPerLevel)
{
    CoreComponent::setNextOidForTesting(1000);
    Date date;
    TabbedStream stream;
    stream.level = 3;
    date.print(stream);
    EXPECT_EQ(stream.toString(), QStringLiteral("      [Date][0]") + CR);
}

TEST(RootObject, EveryConstructionTakesTheNextId)
{
    // Peeking must not use the id up, or a would get first + 1.
    const int32_t first = CoreComponent::peekNextOid();
    Sample a;
    Date b;
    EXPECT_EQ(a.oid(), first);
    EXPECT_EQ(b.oid(), first + 1);
}

TEST(RootObject, IdCounterWrapsWithoutOverflow)
{
    CoreComponent::setNextOidForTesting(INT32_MAX);
    Date last;
    Date wrapped;
    EXPECT_EQ(last.oid(), INT32_MAX);
    EXPECT_EQ(wrapped.oid(), INT32_MIN);
    TabbedStream stream;
    wrapped.printOID(stream);
    // INT32_MIN is -2147483648, and its remainder by 1000 is -648.
    EXPECT_EQ(stream.toString(), QStringLiteral("[-648]")); // the remainder keeps the id's sign
    // The counter outlives this test; left as it is, later objects would get negative ids.
    CoreComponent::setNextOidForTesting(1);
}

TEST(RootObject, CloneTakesAFreshIdAndCopiesValues)
{
    auto source = std::make_shared<Sample>();
    source->payload = 42;
    const int32_t sourceId = source->oid();
    auto copy = cloneAs(*source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->payload, 42);
    EXPECT_GT(copy->oid(), sourceId);
    EXPECT_EQ(source->oid(), sourceId);
    EXPECT_EQ(NoClone().cloneVNL(), nullptr);
}

TEST(RootObject, PostSerializeKeepsThePrintedId)
{
    CoreComponent::setNextOidForTesting(7);
    Sample s;
    s.postSerialize();
    // 100000000 is added to the id. It is a multiple of 1000, so the printed remainder stays 7.
    EXPECT_EQ(s.oid(), 100000007);
    EXPECT_EQ(s.toString(), QStringLiteral("[Sample][7]") + CR);
    // The temporary Sample has another id, so equality here shows that ids are not compared.
    EXPECT_EQ(s.compareTo(Sample()), 0);
}

TEST(RootObject, ConsistencyFollowsTheParentLink)
{
    Date child;
    Date parent;
    EXPECT_FALSE(child.isConsistent());
    child.Node::parent(&parent);
    EXPECT_TRUE(child.isConsistent());
}

TEST(TabbedStreamTest, FixedFormsAndIndentation)
{
    TabbedStream s;
    s.tab();
    s.write(-7);
    s.write(QStringLiteral(" "));
    s.write(0.0);
    s.write(QStringLiteral(" "));
    s.write(1234567.891);
    s.write(QStringLiteral(" "));
    // 0.125 is exact in binary, a true tie: it goes up to 0.13, where rounding to even would give
    // 0.12.
    s.write(0.125);
    s.writeCR(QString());
    s.writeBooleanCR(false);
    // A negative level indents like level 0.
    s.level = -2;
    s.tab();
    EXPECT_EQ(s.toString(), QStringLiteral("-7 0.00 1234567.89 0.13") + CR + QStringLiteral("False") + CR);
    EXPECT_EQ(TabbedStream().toString(), QString());
}

TEST(TabbedStreamTest, XmlEscapingIsAsciiOnly)
{
    struct Case {
        QString in;
        QString out;
    };
    // Quotes and whitespace pass unchanged. A surrogate pair becomes one reference, &#x1f600;, not
    // two.
    const Case cases[] = {
        {QStringLiteral("a<b & c>d"), QStringLiteral("a&lt;b &amp; c&gt;d")},
        {QStringLiteral("say \"hi\" 'x'\t\r\n"), QStringLiteral("say \"hi\" 'x'\t\r\n")},
        {QString(QChar(0xE9)), QStringLiteral("&#xe9;")},
        {QString(QChar(0x20AC)), QStringLiteral("&#x20ac;")},
        {QString::fromUcs4(U"\U0001F600"), QStringLiteral("&#x1f600;")},
    };
    for (const auto& c : cases) {
        TabbedStream s;
        s.writeUTF8(c.in);
        EXPECT_EQ(s.toString(), c.out) << c.in.toStdString();
    }
}

} // namespace
} // namespace varnel
