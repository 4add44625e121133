#include "common/TextFixtures.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// "ab cd" and "efghij" as two paragraphs of 10-point text (5 points a character, 2.5 a blank)
// in a wide cell.
struct Two {
    Chain chain{1, 200, 1000};

    explicit Two(const QString& text = QStringLiteral("ab cd\nefghij"), int32_t horz = Inherit::alignmentHorz)
    {
        chain.style(sizedStyle(10, horz));
        appendText(chain, text);
        chain.reflow();
    }
    // The i-th visible token, the first token counting as 0.
    VisibleToken& token(int i) const
    {
        VisibleToken* t = &chain.first();
        for (; i > 0; --i)
            t = t->nextVisToken();
        return *t;
    }
    VisibleLine& line(int i) const
    {
        AbsLine* l = chain.canvas(0).topLine();
        for (; i > 0; --i)
            l = l->nextLine();
        return static_cast<VisibleLine&>(*l);
    }
};

// Where a reference stands, as "text:offset" (a mark shows as ¶, the first token as §).
QString at(const TokenRef& ref)
{
    const VisibleToken* t = ref.token();
    const QString name = t->isCR() ? QStringLiteral("¶") : t->isFirst() ? QStringLiteral("§") : t->string();
    return name + QLatin1Char(':') + QString::number(ref.offset());
}

// --- cached locations ---

struct CacheCase {
    int token;
    int offset;
    int lineIndex;
    int lineCharOffset;
    double bias;
    const char* restored;
};

class CachedLocation : public ::testing::TestWithParam<CacheCase> {};

TEST_P(CachedLocation, IsTheLineAndTheCharactersBeforeAndRestoresToTheSamePlace)
{
    const auto& c = GetParam();
    Two t;
    TokenRef ref(ownerOf(&t.token(c.token)), c.offset);
    ref.cacheLoc();
    EXPECT_EQ(ref.lineIndex(), c.lineIndex);
    EXPECT_EQ(ref.lineCharOffset(), c.lineCharOffset);
    EXPECT_EQ(ref.bias(), c.bias);
    EXPECT_EQ(ref.cache().lineCharOffset(), c.lineCharOffset);
    ref.set(t.chain.first(), 1);
    ref.restoreLoc();
    EXPECT_EQ(at(ref), QString::fromUtf8(c.restored));
}

INSTANTIATE_TEST_SUITE_P(
    Places, CachedLocation,
    ::testing::Values(CacheCase{0, 1, 1, 1, 0.0, "§:1"},
                      // the end of a word followed by white space stays the end of the word
                      CacheCase{1, 2, 1, 3, 0.0, "ab:2"},
                      CacheCase{2, 0, 1, 3, 0.5, " :0"},
                      CacheCase{3, 1, 1, 5, 0.0, "cd:1"},
                      // right after a mark, and at the start of the word after it
                      CacheCase{4, 1, 2, 1, 0.0, "¶:1"},
                      CacheCase{5, 0, 2, 1, 0.5, "efghij:0"},
                      CacheCase{5, 6, 2, 7, 0.0, "efghij:6"}));

TEST(CachedLocation, FollowsTheCharactersThroughACutAndAJoin)
{
    Two t;
    TokenRef ref(ownerOf(&t.token(3)), 1);
    ref.cacheLoc();
    t.token(3).split(1, nullptr);
    ref.restoreLoc();
    EXPECT_EQ(at(ref), QStringLiteral("c:1"));
    ref.cacheLoc();
    AbsTextSelection* const none = nullptr;
    t.token(4).merg(none);
    ref.restoreLoc();
    EXPECT_EQ(at(ref), QStringLiteral("cd:1"));
}

TEST(CachedLocation, ALocationTheTextNoLongerHoldsLeavesAPosition)
{
    Two t;
    TokenRef ref(ownerOf(&t.token(5)), 6);
    ref.cacheLoc();
    FakeTextSelection sel;
    sel.anchor.set(t.token(3), 2);
    sel.other.set(t.token(5), 6);
    deleteSelected(sel);
    ref.restoreLoc(); // the second line is gone
    ASSERT_TRUE(ref.token());
    EXPECT_EQ(ref.token()->line()->canvas(), &t.chain.canvas(0));
}

TEST(TokenRefOrder, TheEarlierEndInTextOrderIsFirstAndTheAnchorWinsATie)
{
    Two t;
    const TokenRef anchor(ownerOf(&t.token(3)), 1);
    const TokenRef same(ownerOf(&t.token(3)), 1);
    const TokenRef before(ownerOf(&t.token(3)), 0);
    const TokenRef later(ownerOf(&t.token(5)), 0);
    EXPECT_EQ(TokenRef::first(anchor, same), &anchor);
    EXPECT_EQ(TokenRef::first(anchor, before), &before);
    EXPECT_EQ(TokenRef::first(anchor, later), &anchor);
    EXPECT_EQ(TokenRef::first(later, anchor), &anchor);
}

// --- caret and character moves ---

enum class Move { LeftCursor, RightCursor, LeftChar, RightChar, CharToCursor };

struct MoveCase {
    const char* text;
    int token;
    int offset;
    Move move;
    const char* expected;
};

class CaretMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CaretMove, CrossesPadsAndMarksTheWayTheTokensSay)
{
    const auto& c = GetParam();
    Two t(QString::fromUtf8(c.text));
    TokenRef ref(ownerOf(&t.token(c.token)), c.offset);
    switch (c.move) {
    case Move::LeftCursor: ref.leftCursor(); break;
    case Move::RightCursor: ref.rightCursor(); break;
    case Move::LeftChar: ref.leftChar(); break;
    case Move::RightChar: ref.rightChar(); break;
    case Move::CharToCursor: ref.token()->charToCursor(ref); break;
    }
    EXPECT_EQ(at(ref), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CaretMove,
    ::testing::Values(
        // the end of a paragraph: right lands after the next mark
        MoveCase{"ab cd\nef", 3, 2, Move::RightCursor, "¶:1"},
        MoveCase{"ab cd\nef", 4, 1, Move::RightCursor, "ef:1"},
        // the start of a paragraph's text: left goes to the end of the previous paragraph
        MoveCase{"ab cd\nef", 5, 0, Move::LeftCursor, "cd:2"},
        MoveCase{"ab cd\nef", 4, 1, Move::LeftCursor, "cd:2"},
        // within a line, into the neighbour one character deep
        MoveCase{"ab cd\nef", 1, 2, Move::RightCursor, " :1"},
        MoveCase{"ab cd\nef", 3, 0, Move::LeftCursor, " :0"},
        // character moves cross marks and stop at the ends of the text
        MoveCase{"ab cd\nef", 3, 2, Move::RightChar, "¶:1"},
        MoveCase{"ab cd\nef", 1, 0, Move::LeftChar, "§:0"},
        MoveCase{"ab cd\nef", 0, 0, Move::LeftChar, "§:0"},
        MoveCase{"ab cd\nef", 5, 2, Move::RightChar, "ef:2"},
        MoveCase{"ab cd\nef", 5, 2, Move::RightCursor, "ef:2"},
        // before a mark is the end of what precedes it
        MoveCase{"ab cd\nef", 4, 0, Move::CharToCursor, "cd:2"},
        // a pair outside the basic plane is one step
        MoveCase{"a\xF0\x9D\x90\x80" "b", 1, 1, Move::RightCursor, "a\xF0\x9D\x90\x80" "b:3"},
        MoveCase{"a\xF0\x9D\x90\x80" "b", 1, 3, Move::LeftCursor, "a\xF0\x9D\x90\x80" "b:1"},
        MoveCase{"a\xF0\x9D\x90\x80" "b", 1, 1, Move::RightChar, "a\xF0\x9D\x90\x80" "b:3"},
        MoveCase{"a\xF0\x9D\x90\x80" "b", 1, 3, Move::LeftChar, "a\xF0\x9D\x90\x80" "b:1"},
        MoveCase{"\xF0\x9D\x90\x80 b", 3, 0, Move::LeftCursor, " :0"},
        MoveCase{"\xF0\x9D\x90\x80 b", 2, 0, Move::LeftCursor, "\xF0\x9D\x90\x80:0"}));

TEST(CaretMove, TheKeysAreOfferedWhereAMoveCanGo)
{
    Two t;
    EXPECT_FALSE(TokenRef(ownerOf(&t.token(1)), 0).canLeftKey()); // right after the first token
    EXPECT_TRUE(TokenRef(ownerOf(&t.token(3)), 0).canLeftKey());
    EXPECT_TRUE(TokenRef(ownerOf(&t.token(3)), 2).canRightKey());
    EXPECT_FALSE(TokenRef(ownerOf(&t.token(5)), 6).canRightKey());
    EXPECT_FALSE(TokenRef(ownerOf(&t.token(1)), 0).canUpKey());
    EXPECT_TRUE(TokenRef(ownerOf(&t.token(1)), 0).canDownKey());
    EXPECT_TRUE(TokenRef(ownerOf(&t.token(5)), 0).canUpKey());
    EXPECT_FALSE(TokenRef(ownerOf(&t.token(5)), 0).canDownKey());
}

TEST(CaretMove, UpAndDownPlaceBothEndsAtTheCaretsX)
{
    Two t;
    TokenRef ref(ownerOf(&t.token(3)), 1);
    TokenRef other(ownerOf(&t.token(3)), 1);
    t.token(3).downCursor(ref, other); // x 17.5, the middle of "g": the boundary before it
    EXPECT_EQ(at(ref), QStringLiteral("efghij:3"));
    EXPECT_EQ(at(other), QStringLiteral("efghij:3"));
    ref.set(t.token(5), 4);
    t.token(5).upCursor(ref, other); // x 20 on the first line: in "cd", after its first character
    EXPECT_EQ(at(ref), QStringLiteral("cd:1"));
    // Nothing above the first line or below the last.
    t.token(1).upCursor(ref, other);
    EXPECT_EQ(at(ref), QStringLiteral("cd:1"));
    ref.set(t.token(5), 1);
    t.token(5).downCursor(ref, other);
    EXPECT_EQ(at(ref), QStringLiteral("efghij:1"));
    // Beyond the width: as at the width, through the right pad.
    t.line(1).downKey(1e9, ref, other);
    EXPECT_EQ(at(ref), QStringLiteral("cd:2"));
}

// --- hit tests and the pads' hand-over ---

struct ClickCase {
    const char* text;
    int32_t horz;
    double x;
    double y;
    const char* expected;
};

class Click : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Click, APointInTheCellFindsATokenThatPlacesTheCaret)
{
    const auto& c = GetParam();
    Two t(QString::fromUtf8(c.text), c.horz);
    AbsToken* hit = t.chain.canvas(0).findToken(c.x, c.y);
    ASSERT_TRUE(hit);
    TokenRef ref(ownerOf(&t.chain.first()), 1);
    hit->takeCursorAtLineFormat(ref, c.x - 0.0);
    EXPECT_EQ(at(ref), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Points, Click,
    ::testing::Values(
        // right of the last word of a line: the end of that word
        ClickCase{"ab cd\nef", Inherit::alignmentHorz, 100, 5, "cd:2"},
        // left of a centred line: after the mark on a paragraph's first line
        ClickCase{"ab cd\nef", ParagStyle::alignCenter, 1, 5, "§:1"},
        ClickCase{"ab cd\nef", ParagStyle::alignCenter, 1, 15, "¶:1"},
        // on the words
        ClickCase{"ab cd\nef", Inherit::alignmentHorz, 7.6, 5, "ab:2"},
        ClickCase{"ab cd\nef", Inherit::alignmentHorz, 7.4, 5, "ab:1"},
        // below the text: the end of the last token of the canvas
        ClickCase{"ab cd\nef", Inherit::alignmentHorz, 3, 500, "ef:2"}));

TEST(Click, AContinuationLineHandsALeftPointToItsFirstWord)
{
    Chain chain(1, 20, 1000);
    chain.style(sizedStyle(10, ParagStyle::alignCenter));
    appendText(chain, QStringLiteral("ab cd"));
    chain.reflow();
    AbsToken* hit = chain.canvas(0).findToken(1, 15);
    ASSERT_TRUE(hit && hit->isPad());
    TokenRef ref(ownerOf(&chain.first()), 1);
    hit->takeCursorAtLineFormat(ref, 1);
    EXPECT_EQ(at(ref), QStringLiteral("cd:0"));
}

TEST(Click, BoundariesBelongToTheTileOnTheLeftAndTheLineAbove)
{
    Two t;
    const TextCanvas& canvas = t.chain.canvas(0);
    EXPECT_EQ(t.line(1).findToken(10), &t.token(1));           // "ab" ends at 10, the blank starts there
    EXPECT_EQ(canvas.findLine(12.5), &t.line(1));                // the first line ends at 12.5
    EXPECT_EQ(canvas.findLine(12.5 + 1e-9), &t.line(2));
    EXPECT_EQ(canvas.findLine(-1e-12), &t.line(1));              // the top line has no height
    EXPECT_EQ(canvas.findLine(-1.0), nullptr);
}

TEST(Click, RunsMapAnXToTheNearestBoundaryAndNeverIntoAPair)
{
    Two t(QString::fromUtf8("abcd a\xF0\x9D\x90\x80" "b"));
    const auto& word = static_cast<AsciiToken&>(t.token(1));
    const auto& pair = static_cast<AsciiToken&>(t.token(3));
    const std::vector<std::pair<double, int>> wordCases{{0.0, 0}, {2.5, 0}, {2.6, 1}, {7.6, 2}, {100, 4}, {-1, 0}};
    for (const auto& [dx, offset] : wordCases)
        EXPECT_EQ(word.pixToLocForm(dx), offset) << dx;
    const std::vector<std::pair<double, int>> pairCases{{2.0, 0}, {6.0, 1}, {8.0, 3}, {12.6, 4}};
    for (const auto& [dx, offset] : pairCases)
        EXPECT_EQ(pair.pixToLocForm(dx), offset) << dx;
    EXPECT_EQ(word.locToPixMidPoint(0), 0.0);
    EXPECT_EQ(word.locToPixMidPoint(2), 7.5);
    EXPECT_EQ(word.locToPixMidPoint(5), 20.0);
}

TEST(Click, PadsThatRunOffTheEndOfTheChainLeaveTheCaret)
{
    Chain chain(2, 200, 100);
    chain.style(sizedStyle(10));
    appendText(chain, QStringLiteral("ab"));
    chain.reflow();
    TextCanvas& last = chain.canvas(1);
    ASSERT_EQ(last.topLine()->nextTile(), last.bottomLine());
    TokenRef ref(ownerOf(chain.first().nextVisToken()), 1);
    last.topLine()->topPad()->takeCursorAtLineFormat(ref, 0);
    EXPECT_EQ(at(ref), QStringLiteral("ab:1"));
    last.bottomLine()->bottomPad()->enterLeftCursor(ref, 0);
    EXPECT_EQ(at(ref), QStringLiteral("ab:1"));
    EXPECT_EQ(last.bottomLine()->bottomPad()->nextVisToken(), nullptr);
    // Below the text of the first cell: the end of its last token.
    chain.canvas(0).bottomLine()->bottomPad()->takeCursorAtLineFormat(ref, 0);
    EXPECT_EQ(at(ref), QStringLiteral("ab:2"));
}

} // namespace
} // namespace varnel::testing
