#include "common/TextFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

const VnlColor black(0, 0, 0, 255);
AbsTextSelection* const noSelection = nullptr;

// A cell of the given width whose text is 10 points: 5 points a character, 2.5 a blank.
struct Text {
    Chain chain;

    explicit Text(const QString& text, double width = 200, double size = 10)
        : chain(1, width, 1000)
    {
        chain.style(sizedStyle(size));
        appendText(chain, text);
        chain.reflow();
    }
    VisibleToken& token(int i) const
    {
        VisibleToken* t = chain.first().nextVisToken();
        for (; i > 0; --i)
            t = t->nextVisToken();
        return *t;
    }
    AsciiToken& run(int i) const { return static_cast<AsciiToken&>(token(i)); }
};

// --- cutting and joining under a selection ---

TEST(Runs, CutAndJoinUnderASelectionBringBackTheRecordsTokens)
{
    Text t(QStringLiteral("abcdef"));
    const auto word = ownerOf(&t.run(0));
    FakeTextSelection sel;
    sel.place(*word, 3);

    const auto cut = std::dynamic_pointer_cast<RealTokenSplitRecord>(word->split(2, &sel));
    ASSERT_TRUE(cut);
    const auto left = cut->leftToken();
    const auto right = cut->rightToken();
    EXPECT_EQ(left->string(), QStringLiteral("ab"));
    EXPECT_EQ(right->string(), QStringLiteral("cdef"));
    EXPECT_EQ(cut->cutToken(), word);
    EXPECT_EQ(cut->cutIndex(), 2);
    EXPECT_EQ(word->parent(), nullptr);
    EXPECT_EQ(&t.token(0), left.get());
    EXPECT_EQ(&t.token(1), right.get());
    EXPECT_EQ(sel.anchor.token(), right.get());
    EXPECT_EQ(sel.anchor.offset(), 1);

    EXPECT_EQ(right->merg(&sel), word);
    EXPECT_EQ(&t.token(0), word.get());
    EXPECT_EQ(sel.anchor.token(), word.get());
    EXPECT_EQ(sel.anchor.offset(), 3);

    EXPECT_EQ(word->split(2, &sel), cut);
    EXPECT_EQ(&t.token(0), left.get());
    EXPECT_EQ(&t.token(1), right.get());
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
}

TEST(Runs, AJoinRecordsItsCutSoThatCuttingTheJoinedTokenGivesThePiecesBack)
{
    Text t(QStringLiteral("abcdef"));
    const auto word = ownerOf(&t.run(0));
    word->split(4, nullptr);
    const auto left = ownerOf(&t.run(0));
    const auto right = ownerOf(&t.run(1));
    FakeTextSelection sel;
    sel.place(*right, 2);
    const auto joined = right->merg(&sel);
    ASSERT_TRUE(joined);
    EXPECT_NE(joined, word);
    EXPECT_EQ(joined->string(), QStringLiteral("abcdef"));
    EXPECT_EQ(sel.anchor.offset(), 6);
    const auto again = joined->split(4, &sel);
    EXPECT_EQ(again->leftToken(), left);
    EXPECT_EQ(again->rightToken(), right);
}

struct EdgeCase {
    int offset;
    int leftIndex; // the visible token left of the edge, -1 for none (a pad)
    int rightIndex;
};

class EdgeSplit : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeSplit, CuttingAtAnEdgeCutsNothingAndNamesTheNeighbour)
{
    const auto& c = GetParam();
    Text t(QStringLiteral("abcdef"));
    const auto rec = t.run(0).split(c.offset, nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<FalseTokenSplitRecord>(rec));
    const auto expect = [&](int i) { return i == -2 ? static_cast<VisibleToken*>(&t.chain.first()) : i < 0 ? nullptr : &t.token(i); };
    EXPECT_EQ(rec->leftToken().get(), expect(c.leftIndex));
    EXPECT_EQ(rec->rightToken().get(), expect(c.rightIndex));
    EXPECT_EQ(rec->separatorToken()->tinyName(), QStringLiteral("[Split]"));
    EXPECT_EQ(rec->separatorToken()->parent(), nullptr);
    EXPECT_EQ(t.chain.canvas(0).string(), QStringLiteral("abcdef"));
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeSplit,
                         ::testing::Values(EdgeCase{0, -2, 0}, EdgeCase{6, 0, -1}, EdgeCase{-3, -2, 0},
                                           EdgeCase{9, 0, -1}));

TEST(Runs, OnlyRunsOfOneClassAndOneStyleJoin)
{
    Text t(QStringLiteral("ab cd"));
    // A word after white space: different classes.
    EXPECT_EQ(t.run(2).merg(noSelection), nullptr);
    // Two words of different span styles.
    const auto bold = FragmentStyle::newFragmentStyle(QStringLiteral("Bold"), black, 10, 87.0, 88.0, 77);
    appendTokens(t.chain, tokensOf(QStringLiteral("ef"), bold));
    const int before = static_cast<int>(t.chain.canvas(0).string().size());
    EXPECT_EQ(t.run(3).merg(noSelection), nullptr);
    EXPECT_EQ(t.chain.canvas(0).string().size(), before);
    // Equal styles that are different objects still join: the null fragment style is not the
    // registered all-marker style.
    const auto unset = FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, -1.0, 87.0,
                                                       88.0, Inherit::underline);
    Text u{QString()};
    appendTokens(u.chain, tokensOf(QStringLiteral("ab"), plainStyle()));
    appendTokens(u.chain, tokensOf(QStringLiteral("cd"), unset));
    const auto joined = u.run(1).merg(noSelection);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->string(), QStringLiteral("abcd"));
}

TEST(Runs, SubTokensAndBreakability)
{
    Text t(QStringLiteral("abc x \U0001D400"));
    EXPECT_EQ(t.run(0).subToken(2, 2), nullptr);
    const auto sub = t.run(0).subToken(0, 1);
    EXPECT_EQ(sub->string(), QStringLiteral("a"));
    EXPECT_EQ(sub->ownStyle(), t.run(0).ownStyle());
    EXPECT_TRUE(t.run(0).isBreakable());
    EXPECT_FALSE(t.run(2).isBreakable());
    EXPECT_FALSE(t.run(4).isBreakable()); // one character outside the basic plane
    EXPECT_EQ(t.run(4).length(), 2);
}

// --- breaking words at the line edge ---

struct BreakCase {
    const char* text;
    double width;
    double size;
    const char* layout; // the lines' texts, "/" between lines
};

class WordBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(WordBreak, AWordTooWideForItsLineBreaksAtTheLargestPrefixThatFits)
{
    const auto& c = GetParam();
    Text t(QString::fromUtf8(c.text), c.width, c.size);
    QStringList lines;
    for (const QString& l : layoutOf(t.chain))
        lines << l.section(QLatin1Char(':'), 1).section(QLatin1Char(' '), 0, -2).remove(QLatin1Char('|'));
    EXPECT_EQ(lines.join(QLatin1Char('/')), QString::fromUtf8(c.layout));
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
    // Reflowing an unchanged text keeps its layout.
    const QStringList once = layoutOf(t.chain);
    t.chain.reflow();
    EXPECT_EQ(layoutOf(t.chain), once);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WordBreak,
    ::testing::Values(
        // one character wider than the line: never cut, it overhangs
        BreakCase{"W", 20, 50, "§W"},
        // two characters: cut after the first
        BreakCase{"ab", 20, 30, "§a/b"},
        // six characters, four fit
        BreakCase{"abcdef", 20, 10, "§abcd/ef"},
        // six characters, not even two fit: one per line
        BreakCase{"abcdef", 8, 10, "§a/b/c/d/e/f"},
        // a word after another word moves down whole first, then breaks where it stands alone
        BreakCase{"ab abcdefgh", 30, 10, "§ab /abcdef/gh"},
        // outside the basic plane: a pair is one character, never cut in two
        BreakCase{"\xF0\x9D\x90\x80\xF0\x9D\x90\x80", 20, 30, "§\xF0\x9D\x90\x80/\xF0\x9D\x90\x80"},
        BreakCase{"\xF0\x9D\x90\x80", 20, 50, "§\xF0\x9D\x90\x80"},
        BreakCase{"ab\xF0\x9D\x90\x80" "cd", 12, 10, "§ab/\xF0\x9D\x90\x80" "c/d"}));

TEST(Runs, TheLargestIndexOfATwoCharacterRunIsOneWhateverTheRoom)
{
    // Laid out by hand, not reflowed: the runs stand whole on their lines.
    const auto largest = [](const char* text, double width) {
        Chain chain(1, width, 100);
        chain.style(sizedStyle(10));
        appendText(chain, QString::fromUtf8(text));
        return static_cast<AsciiToken*>(chain.first().nextVisToken())->getLargestIndex();
    };
    EXPECT_EQ(largest("ab", 200), 1);
    EXPECT_EQ(largest("ab", 1), 1);
    EXPECT_EQ(largest("abcdef", 17), 3); // three fit, four do not
    EXPECT_EQ(largest("abcdef", 20), 4); // a prefix may end exactly at the edge
    EXPECT_EQ(largest("abcdef", 9), 1);  // not even two fit
    EXPECT_EQ(largest("\xF0\x9D\x90\x80\xF0\x9D\x90\x80", 1), 2); // never inside a pair
}

// --- paragraphs ---

TEST(Paragraphs, EnterInTheMiddleOfAWordBreaksTheParagraph)
{
    Text t(QStringLiteral("hello world"));
    const auto centred = ParagStyle::newParagStyle(QString(Inherit::fontName), std::nullopt, -1.0, 87.0, 88.0,
                                                   Inherit::underline, ParagStyle::alignCenter, 2.0);
    t.chain.first().textStyle33(centred);
    FakeTextSelection sel;
    placeAt(sel, t.chain, 2);
    insertTokens(sel, {CarriageReturn::make(sel.anchor.token()->paragStyle())});

    EXPECT_EQ(markedText(t.chain), QStringLiteral("he¶llo world"));
    EXPECT_EQ(shapeOf(t.chain.canvas(0)),
              (QStringList{"TL: TP", "VL: LP FT TT RP", "VL: LP CR TT WS TT RP", "BL: BP"}));
    const VisibleToken& tail = t.token(2);
    EXPECT_EQ(tail.string(), QStringLiteral("llo"));
    EXPECT_EQ(tail.paragHolder()->alignmentHorzInherited(), ParagStyle::alignCenter);
    EXPECT_EQ(tail.paragStyle(), t.chain.first().paragStyle());
    EXPECT_EQ(tail.paragHolder()->lineSpaceInherited(), 2.0);
    EXPECT_EQ(sel.anchor.token(), &t.token(1));
    EXPECT_EQ(sel.anchor.offset(), 1);
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
}

TEST(Paragraphs, DeletingAParagraphMarkJoinsTheParagraphUnderThePreviousOne)
{
    Text t(QStringLiteral("ab\ncd ef"));
    const auto right = ParagStyle::newParagStyle(QString(Inherit::fontName), std::nullopt, -1.0, 87.0, 88.0,
                                                 Inherit::underline, ParagStyle::alignRight, Inherit::lineSpace);
    t.token(1).textStyle33(right);
    FakeTextSelection sel;
    sel.anchor.set(t.token(0), 2);
    sel.other.set(t.token(1), 1);
    deleteSelected(sel);

    EXPECT_EQ(markedText(t.chain), QStringLiteral("abcd ef"));
    // The joined line's reflow joined the two runs into one.
    EXPECT_EQ(shapeOf(t.chain.canvas(0)), (QStringList{"TL: TP", "VL: LP FT TT WS TT RP", "BL: BP"}));
    EXPECT_EQ(static_cast<VisibleLine*>(t.token(1).line())->alignmentHorz(), ParagStyle::alignLeft);
    EXPECT_EQ(t.token(1).paragHolder(), &t.chain.first());
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
}

TEST(Paragraphs, DeletingTheMarkOfAnEmptyParagraphRemovesItsLine)
{
    Text t(QStringLiteral("ab\n\ncd"));
    EXPECT_EQ(shapeOf(t.chain.canvas(0)).size(), 5);
    static_cast<CarriageReturn&>(t.token(2)).deleteSelf();
    EXPECT_EQ(markedText(t.chain), QStringLiteral("ab¶cd"));
    EXPECT_EQ(shapeOf(t.chain.canvas(0)),
              (QStringList{"TL: TP", "VL: LP FT TT RP", "VL: LP CR TT RP", "BL: BP"}));
}

TEST(Paragraphs, SplitsAtParagraphTokensPutTheSeparatorOnTheTokenEdge)
{
    Text t(QStringLiteral("ab\ncd"));
    for (int offset : {0, 1, 5}) {
        const auto first = t.chain.first().split(offset, nullptr);
        EXPECT_EQ(first->leftToken().get(), &t.chain.first());
        EXPECT_EQ(first->rightToken().get(), &t.token(0));
    }
    auto& mark = t.token(1);
    const auto before = mark.split(0, nullptr);
    EXPECT_EQ(before->leftToken(), nullptr); // the left pad
    EXPECT_EQ(before->rightToken().get(), &mark);
    const auto after = mark.split(1, nullptr);
    EXPECT_EQ(after->leftToken().get(), &mark);
    EXPECT_EQ(after->rightToken().get(), &t.token(2));

    // Placed first on the line before the mark, the separator does not hide it.
    auto* line = static_cast<VisibleLine*>(mark.line());
    line->addAfter(*line->leftPad(), before->separatorToken());
    EXPECT_EQ(line->paragHolder(), &mark);
    EXPECT_TRUE(before->separatorToken()->hasRoom());
    before->separatorToken()->deleteSelf();
    EXPECT_TRUE(invariantFaults(t.chain).isEmpty());
}

} // namespace
} // namespace varnel::testing
