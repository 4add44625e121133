/*
 * Checks packets, ordered lists of tokens that carry text out of a cell, through a copy or from
 * the plain text parser into a cell, and the cutting of a paragraph into spans of one style. A
 * packet taken from a cell holds the live tokens, still linked in their lines; parsing and cloning
 * give unlinked ones. Small helpers build packets by hand and turn tokens or spans into strings,
 * so that most tests compare text.
 */
#include "common/TextFixtures.h"

#include "text/StringParser.h"
#include "text/TokenPacket.h"
#include "text/TokenSpan.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The tokens of a packet as "kind:text", white space written with its code points.
QString kindsOf(const TokenPacket& packet)
{
    // White space is coded because blanks also separate the parts: "ab", two blanks and "cd"
    // become "TT:ab WS:<20><20> TT:cd". A paragraph token has no text of its own and shows as
    // "CR:".
    QStringList parts;
    for (const auto& t : packet.tokens()) {
        QString shown;
        for (QChar c : t->string())
            shown += c.unicode() <= 0x20 ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16) : QString(c);
        parts << t->tinyName() + QLatin1Char(':') + shown;
    }
    return parts.join(QLatin1Char(' '));
}

std::shared_ptr<TokenPacket> packetOf(const std::vector<std::shared_ptr<VisibleToken>>& tokens)
{
    auto packet = TokenPacket::brandNew();
    for (const auto& t : tokens)
        packet->add(t);
    return packet;
}

std::shared_ptr<FragmentStyle> sized(double size)
{
    // Sets the size and leaves the rest to inheritance. Two calls with the same size give styles
    // that compare equal, which the clone test relies on.
    return FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, size, Inherit::wordSpace,
                                           Inherit::charSpace, Inherit::underline);
}

TEST(TokenPacket, EmptyPacketHasNoEndsAndNoText)
{
    const auto packet = TokenPacket::brandNew();
    EXPECT_EQ(packet->first(), nullptr);
    EXPECT_EQ(packet->last(), nullptr);
    EXPECT_EQ(packet->string(), QString());
    // A null token is dropped, not stored, so code that walks the list meets no null entry from
    // here.
    packet->add(nullptr);
    EXPECT_TRUE(packet->tokens().isEmpty());
}

TEST(TokenPacket, PlainTextEndsEveryParagraphTokenWithCrLf)
{
    const auto style = plainStyle();
    // The paragraph token's own string is empty; the line end in the result is added by the
    // packet.
    const auto cr = CarriageReturn::make(ParagStyle::nullParagStyle());
    const auto packet = packetOf({TextToken::make(QStringLiteral("ab"), style), WhiteToken::make(QStringLiteral(" "), style),
                                  TextToken::make(QStringLiteral("cd"), style), cr,
                                  TextToken::make(QStringLiteral("ef"), style)});
    EXPECT_EQ(packet->string(), QStringLiteral("ab cd\r\nef"));
    EXPECT_EQ(packet->first()->string(), QStringLiteral("ab"));
    EXPECT_EQ(packet->last()->string(), QStringLiteral("ef"));

    // A first token is a paragraph token too; a separator adds nothing.
    const auto first = FirstToken::make(ParagStyle::nullParagStyle());
    EXPECT_EQ(packetOf({first, TextToken::make(QStringLiteral("x"), style), SeparatorToken::make()})->string(),
              QStringLiteral("\r\nx"));
}

TEST(TokenPacket, WholeCellPacketHoldsLiveTokensWithoutTheFirstToken)
{
    struct Case {
        const char* text;
        const char* plain;
    };
    // Each line feed becomes one paragraph token, so two in a row give two line ends with an empty
    // paragraph between them.
    const Case cases[] = {
        {"", ""},
        {"one", "one"},
        {"one two\nthree", "one two\r\nthree"},
        {"a\n\nb", "a\r\n\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Chain chain(1, 400, 400);
        appendText(chain, QString::fromUtf8(c.text));
        chain.reflow();
        const auto packet = chain.canvas(0).packetOutput();
        EXPECT_EQ(packet->string(), QString::fromUtf8(c.plain));
        for (const auto& t : packet->tokens()) {
            // The first token would count as a paragraph token and put a line end in front of the
            // text.
            EXPECT_FALSE(t->isFirst());
            EXPECT_NE(t->line(), nullptr); // still linked in its line
        }
    }
}

struct ParseCase {
    // An absent source and an empty one are separate cases, though both must give an empty packet.
    std::optional<const char16_t*> source;
    const char* tokens;
};

// GoogleTest finds this by argument type and uses it to print the parameter. Control characters
// are coded, while a blank stays as it is, unlike in kindsOf.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    if (!c.source) {
        *os << "absent";
        return;
    }
    QString shown;
    for (QChar ch : QString::fromUtf16(*c.source))
        shown += ch.unicode() < 0x20 ? QStringLiteral("<%1>").arg(ch.unicode(), 0, 16) : QString(ch);
    *os << '"' << shown.toStdString() << '"';
}

class PlainTextParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PlainTextParsing, GivesTokensWithTheNullStylesOfTheirKinds)
{
    const auto& c = GetParam();
    // fromUtf16 gets no length and reads up to the terminating zero; an absent source must be kept
    // apart, as there is no pointer to read from.
    const std::optional<QString> source = c.source ? std::optional<QString>(QString::fromUtf16(*c.source)) : std::nullopt;
    StringParser parser(source, TokenPacket::brandNew());
    parser.parse();
    const auto& packet = *parser.packet();
    EXPECT_EQ(kindsOf(packet), QString::fromUtf8(c.tokens));
    for (const auto& t : packet.tokens()) {
        // Parsed tokens bring no formatting of their own and hang in no line or chain until they
        // are inserted.
        EXPECT_EQ(t->ownStyle(), t->nullStyle());
        EXPECT_EQ(t->line(), nullptr);
        EXPECT_EQ(t->prevTile(), nullptr);
    }
}

// A run of blanks makes one white token, but line feeds are not gathered. A carriage return counts
// as white space, so "\r\n" gives a white token holding 0xd and then a paragraph token.
INSTANTIATE_TEST_SUITE_P(Texts, PlainTextParsing,
                         ::testing::Values(ParseCase{u"ab  cd\nef", "TT:ab WS:<20><20> TT:cd CR: TT:ef"},
                                           ParseCase{u"x\r\ny", "TT:x WS:<d> CR: TT:y"},
                                           ParseCase{u"\n\n", "CR: CR:"},
                                           ParseCase{u"", ""},
                                           ParseCase{std::nullopt, ""}));

TEST(TokenPacket, ParsedTextInsertsIntoACellAndReadsBack)
{
    Chain chain(1, 400, 400);
    StringParser parser(QStringLiteral("ab cd\r\nef"), TokenPacket::brandNew());
    parser.parse();
    // Inserts the parser's own tokens, not copies; this works because they are not linked anywhere
    // yet.
    appendTokens(chain, {parser.packet()->tokens().begin(), parser.packet()->tokens().end()});
    chain.reflow();
    // The white token keeps its "\r" and the paragraph token adds "\r\n", hence two carriage
    // returns before the line feed.
    EXPECT_EQ(chain.canvas(0).packetOutput()->string(), QStringLiteral("ab cd\r\r\nef"));
    EXPECT_EQ(invariantFaults(chain), QStringList());
}

TEST(TokenPacket, CloneHoldsNewUnlinkedTokensAndLeavesTheSourceAlone)
{
    Chain chain(1, 400, 400);
    appendText(chain, QStringLiteral("ab cd\nef"), sized(10.0));
    chain.reflow();
    const auto source = chain.canvas(0).packetOutput();
    const auto clone = std::static_pointer_cast<TokenPacket>(source->cloneVNL());

    ASSERT_NE(clone, source);
    EXPECT_NE(clone->oid(), source->oid());
    // Has to stop the test on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(clone->tokens().size(), source->tokens().size());
    for (qsizetype i = 0; i < clone->tokens().size(); ++i) {
        const auto& a = source->tokens()[i];
        const auto& b = clone->tokens()[i];
        EXPECT_NE(a, b);
        // Identity is new while kind, text and style are equal, so a clone can stand beside its
        // source in one document.
        EXPECT_NE(a->oid(), b->oid());
        EXPECT_EQ(b->shortName(), a->shortName());
        EXPECT_EQ(b->string(), a->string());
        EXPECT_EQ(b->ownStyle(), a->ownStyle());
        // The source tokens are linked in a cell; a clone that kept those links would point into a
        // chain it is not part of.
        EXPECT_EQ(b->line(), nullptr);
        EXPECT_EQ(b->prevTile(), nullptr);
        EXPECT_EQ(b->nextTile(), nullptr);
    }
    EXPECT_EQ(clone->string(), source->string());

    // Changes the clone after the copy to show that restyling it reaches neither the source token
    // nor the cell.
    clone->first()->textStyle33(sized(20.0));
    EXPECT_EQ(source->first()->ownStyle(), sized(10.0));
    EXPECT_EQ(chain.canvas(0).packetOutput()->string(), QStringLiteral("ab cd\r\nef"));
}

TEST(TokenPacket, PostSerializeGrowsThePacketIdAndRunsEachToken)
{
    const auto packet = packetOf({TextToken::make(QStringLiteral("a"), plainStyle()),
                                  CarriageReturn::make(ParagStyle::nullParagStyle())});
    // Adds in unsigned arithmetic, where overflow wraps, while signed overflow is undefined. An id
    // of 2147483647 becomes 2247483647, which reads as -2047483649 once it is signed again.
    const auto grown = [](int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) + 100000000u); };
    // The ids are read beforehand because postSerialize changes them in place.
    const int32_t id = packet->oid();
    const int32_t first = packet->tokens()[0]->oid();
    const int32_t second = packet->tokens()[1]->oid();
    packet->postSerialize();
    EXPECT_EQ(packet->oid(), grown(id));
    EXPECT_EQ(packet->tokens()[0]->oid(), grown(first));
    EXPECT_EQ(packet->tokens()[1]->oid(), grown(second));
}

TEST(TokenPacket, DebugDumpShowsParagraphTokensByTinyName)
{
    const auto packet = packetOf({TextToken::make(QStringLiteral("ab"), plainStyle()),
                                  CarriageReturn::make(ParagStyle::nullParagStyle())});
    TabbedStream stream;
    packet->printChildren(stream);
    // Lines of the dump end in a carriage return, code 13; skipping empty parts drops the piece
    // after the last one.
    const QStringList lines = stream.toString().split(QChar(13), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // A text line holds more than is checked here, so its start and its text are tested apart; a
    // paragraph token prints nothing but its tag and can be compared whole.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("  [TT]")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[ab]")));
    EXPECT_EQ(lines[1], QStringLiteral("  [CR]"));
}

// The spans of the paragraph the mark opens, each as its text.
QStringList spansOf(const ParagToken& parag)
{
    QStringList texts;
    // Cutting starts behind the mark and stops at the next one, so neither mark adds an entry.
    for (const auto& span : TokenSpanParag::ofParagraph(parag).allSpans())
        texts << span.stringUnformated();
    return texts;
}

TEST(TokenSpan, RunsOfOneStyleFormOneSpanUpToTheParagraphEnd)
{
    const auto a = sized(10.0);
    const auto b = sized(14.0);
    Chain chain(1, 400, 400);
    // The blank after "two" still has style a and closes the first span, while "three" changes
    // style and opens the second.
    appendTokens(chain, {TextToken::make(QStringLiteral("one"), a), WhiteToken::make(QStringLiteral(" "), a),
                         TextToken::make(QStringLiteral("two"), a), WhiteToken::make(QStringLiteral(" "), a),
                         TextToken::make(QStringLiteral("three"), b)});
    appendText(chain, QStringLiteral("\nfour five"), a);
    chain.reflow();

    const auto spans = TokenSpanParag::ofParagraph(chain.first()).allSpans();
    // The text after the line break has style a as well but is not counted, because the paragraph
    // ends before it.
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].stringUnformated(), QStringLiteral("one two "));
    EXPECT_EQ(spans[0].fragStyle(), a);
    EXPECT_EQ(spans[0].startToken()->string(), QStringLiteral("one"));
    EXPECT_EQ(spans[1].stringUnformated(), QStringLiteral("three"));
    EXPECT_EQ(spans[1].fragStyle(), b);

    const auto* second = chain.first().nextParagHolder();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(spansOf(*second), QStringList{QStringLiteral("four five")});
}

TEST(TokenSpan, AMarkIsPassedOverAndAnEmptySpanHasNoStyle)
{
    Chain chain(1, 400, 400);
    appendText(chain, QStringLiteral("ab\ncd"));
    chain.reflow();
    // From the first token itself: the mark joins no span, not even its own.
    TokenSpanParag cutter(&chain.first(), nullptr);
    // The cut begins on the mark itself, so the first call gives an empty span and moves past it.
    // With a null end the cutter has no paragraph limit.
    const TokenSpan passed = cutter.nextSpan();
    EXPECT_TRUE(passed.isEmpty());
    EXPECT_EQ(passed.fragStyle(), nullptr);
    // Goes on from where nextSpan left off, so the empty span is not returned again.
    EXPECT_EQ(cutter.allSpans().size(), 2); // "ab" and "cd", the second mark passed over

    TabbedStream stream;
    // Starting from the paragraph instead, the first span is already "ab"; the dump indents it by
    // two blanks and ends it with a carriage return.
    TokenSpanParag::ofParagraph(chain.first()).nextSpan().printChildren(stream);
    EXPECT_EQ(stream.toString(), QStringLiteral("  ab\r"));
}

} // namespace
} // namespace varnel::testing
