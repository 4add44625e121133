/*
 * Feeds strings to a TextStream and compares the tokens it yields with a readable listing.
 * tokenize() drains the stream and writes each token as its kind and text; the table then fixes
 * which characters separate words, which one ends a paragraph and which stay inside a word. A
 * separate test looks at a paragraph mark itself and at a stream without a text.
 */
#include "common/TextFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The tokens of a text as "kind:text" with the code points of white space written out.
QString tokenize(const QString& text)
{
    QStringList parts;
    TextStream stream(text, plainStyle());
    while (!stream.atEnd()) {
        const auto t = stream.nextToken();
        QString shown;
        // Goes by UTF-16 unit, so U+1D400 is shown as its two surrogates, <d835><dc00>. A no-break
        // space falls in the second range and becomes <a0>, while a letter such as U+00E9 would
        // stay as it is.
        for (QChar c : t->string())
            shown += c.unicode() < 0x21 || (c.unicode() >= 0x7F && c.unicode() <= 0xA0) || c.unicode() >= 0x1680
                ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16)
                : QString(c);
        parts << t->tinyName() + QLatin1Char(':') + shown;
    }
    return parts.join(QLatin1Char(' '));
}

struct StreamCase {
    const char16_t* text;
    const char* tokens;
};

class Tokenizer : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Tokenizer, CutsPlainTextIntoWordsWhiteSpaceAndParagraphMarks)
{
    EXPECT_EQ(tokenize(QString::fromUtf16(GetParam().text)), QString::fromUtf8(GetParam().tokens));
}

// Where b follows a \x escape it stands in a literal of its own: a hex escape takes in every hex
// digit after it, so \x1fb would be read as one character.
INSTANTIATE_TEST_SUITE_P(
    Texts, Tokenizer,
    ::testing::Values(StreamCase{u"", ""},
                      StreamCase{u"a  b", "TT:a WS:<20><20> TT:b"},
                      StreamCase{u"a\n\nb", "TT:a CR: CR: TT:b"},
                      StreamCase{u"\nab", "CR: TT:ab"},
                      // CR LF: the carriage return is white space, the line feed the mark
                      StreamCase{u"a\r\nb", "TT:a WS:<d> CR: TT:b"},
                      // a carriage return alone ends no paragraph
                      StreamCase{u"a\rb", "TT:a WS:<d> TT:b"},
                      StreamCase{u"a\t \x0b\x0c", "TT:a WS:<9><20><b><c>"},
                      StreamCase{u"a\x1c\x1d\x1e\x1f" "b", "TT:a WS:<1c><1d><1e><1f> TT:b"},
                      StreamCase{u"a\u1680\u2000\u2006\u2008\u200a\u205f\u3000\u2028\u2029" "b",
                                 "TT:a WS:<1680><2000><2006><2008><200a><205f><3000><2028><2029> TT:b"},
                      // not white space: next line, the no-break spaces, a zero-width space
                      StreamCase{u"a\u0085b", "TT:a<85>b"},
                      StreamCase{u"10\u00a0km", "TT:10<a0>km"},
                      StreamCase{u"a\u2007\u202f\u200bb", "TT:a<2007><202f><200b>b"},
                      StreamCase{u"ab \U0001D400 c", "TT:ab WS:<20> TT:<d835><dc00> WS:<20> TT:c"}));

TEST(Tokenizer, AMarkCarriesTheStreamsStyleAndNoText)
{
    const auto style = ParagStyle::nullParagStyle();
    TextStream stream(QStringLiteral("\n"), style);
    const auto mark = stream.nextToken();
    EXPECT_TRUE(mark->isCR());
    EXPECT_EQ(mark->ownStyle(), style);
    EXPECT_EQ(mark->string(), QString());
    EXPECT_TRUE(stream.atEnd());
    // A missing text is at its end from the start, like the empty string in the table.
    EXPECT_TRUE(TextStream(std::nullopt, nullptr).atEnd());
}

} // namespace
} // namespace varnel::testing
