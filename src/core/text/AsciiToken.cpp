/*
 * Implements the runs of plain characters, words and white space: cutting and joining them, moving
 * the caret through them and turning offsets into widths and back. Offsets count UTF-16 units, and
 * the boundary helpers keep a surrogate pair whole. A cut or join first asks the selection for a
 * record whose tokens can return, then changes the line, and tells the selection last so that its
 * ends move to tokens already in place. Caret placing and hit testing share prefixWidth, which
 * words and white space each fill in with their own spacing.
 */
#include "text/AsciiToken.h"

#include "draw/AbsGraphicContext.h"
#include "geom/Transform.h"
#include "text/AbsLine.h"
#include "text/AbsTextSelection.h"
#include "text/ParagToken.h"
#include "text/SeparatorToken.h"
#include "text/TokenRef.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleLine.h"

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

// Added to each midpoint in the hit test, so that rounding in the widths does not push a point
// lying on a midpoint to the next boundary.
constexpr double slack = 1e-11;

// A record's pieces can come back only while the text does not hold them.
bool detached(const VisibleToken* t)
{
    return t && !t->parent();
}

} // namespace

// --- AsciiToken ---

AsciiToken::AsciiToken(QString text, std::shared_ptr<TextStyle> style)
    : text_(std::move(text))
{
    setOwnStyle(std::move(style));
}

int AsciiToken::floorBoundary(int offset) const
{
    // For a letter followed by a surrogate pair the length is 3: offset 2 lies inside the pair and
    // goes back to 1, while ceilBoundary moves it on to 3. Offsets outside 0 to 3 are clamped
    // first.
    const int n = length();
    offset = std::clamp(offset, 0, n);
    if (offset > 0 && offset < n && text_.at(offset - 1).isHighSurrogate() && text_.at(offset).isLowSurrogate())
        return offset - 1;
    return offset;
}

int AsciiToken::ceilBoundary(int offset) const
{
    const int n = length();
    offset = std::clamp(offset, 0, n);
    if (offset > 0 && offset < n && text_.at(offset - 1).isHighSurrogate() && text_.at(offset).isLowSurrogate())
        return offset + 1;
    return offset;
}

bool AsciiToken::isSingleCodePoint() const
{
    return length() == 1 || (length() == 2 && ceilBoundary(1) == 2);
}

std::shared_ptr<TextStyle> AsciiToken::nullStyle() const
{
    return FragmentStyle::nullFragmentStyle();
}

bool AsciiToken::sameSpanAs(const VisibleToken& t) const
{
    return dynamic_cast<const AsciiToken*>(&t) && !t.isExp() && sameStyle(ownStyle().get(), t.ownStyle().get());
}

bool AsciiToken::hasRoom() const
{
    const VisibleLine* l = visibleLine();
    // A token that is on no visible line has nothing to limit it.
    return !l || l->hasRoomDyna(*this);
}

double AsciiToken::minBreakableWidth(const TextCellI* cell) const
{
    if (text_.isEmpty())
        return 0.0;
    // The narrowest piece a cut can leave is the first code point, so a leading surrogate pair is
    // measured whole.
    return wDirectText(text_.left(ceilBoundary(1)), Transform::formTran(), cell, true);
}

int AsciiToken::getLargestIndex() const
{
    const int n = length();
    // The fallback when no longer prefix fits: one code point is kept even if it is too wide. For
    // a lone surrogate pair this is the whole length, which split answers with a false record.
    const int first = ceilBoundary(1);
    if (n < 3)
        return first;
    const Tile* before = prevTile();
    const double start = before ? before->x2Dyna() : 0.0;
    const double limit = line() ? line()->x2Dyna() : 0.0;
    // Tries the longest prefix first. With start 80, limit 100 and prefixes of 24 for k = 4 and 18
    // for k = 3, 104 is too wide and 98 fits, so the answer is 3.
    for (int k = n - 1; k >= 2; --k) {
        if (floorBoundary(k) != k)
            continue;
        if (start + wDirectText(text_.left(k), Transform::formTran(), textCell(), false) <= limit)
            return k;
    }
    return first;
}

std::shared_ptr<AbsTokenSplitRecord> AsciiToken::breakup(AbsTextSelection* sel)
{
    return split(getLargestIndex(), sel);
}

std::shared_ptr<AbsTokenSplitRecord> AsciiToken::split(int offset, AbsTextSelection* sel)
{
    // Keeps this token alive after deleteSelf, since the selection is still given *this at the
    // end.
    const auto self = ownerOf(this);
    const int i = floorBoundary(offset);
    // At either edge there is nothing to cut: the text stays as it is and the false record names
    // the two tokens that already meet there. An offset inside a leading surrogate pair is floored
    // to 0 and lands here too.
    if (i <= 0)
        return std::make_shared<FalseTokenSplitRecord>(ownerOf(prevTile()), self, SeparatorToken::make());
    if (i >= length())
        return std::make_shared<FalseTokenSplitRecord>(self, ownerOf(nextTile()), SeparatorToken::make());

    std::shared_ptr<RealTokenSplitRecord> record;
    std::shared_ptr<VisibleToken> left;
    std::shared_ptr<VisibleToken> right;
    if (sel) {
        record = sel->findTokenSplitRecord(*this, i);
        if (record && detached(record->leftToken().get()) && detached(record->rightToken().get())) {
            left = record->leftToken();
            right = record->rightToken();
        } else {
            record.reset();
        }
    }
    // Cutting "hello" at 2 gives "he" and "llo". The record also keeps this token, so that a later
    // join of the same pieces can bring it back.
    if (!record) {
        left = newInstance(text_.left(i), ownStyle());
        right = newInstance(text_.mid(i), ownStyle());
        record = std::make_shared<RealTokenSplitRecord>(left, right, SeparatorToken::make(), self, i);
        if (sel)
            sel->addSplitRecord(record);
    }
    // Both pieces go in before this token, which gives left, right, this; it can leave only after
    // that, because it is the anchor. Without a line the pieces exist only in the record and the
    // selection.
    if (AbsLine* l = line()) {
        l->insertBefore(*this, left);
        l->insertBefore(*this, right);
        left->setMetrics();
        right->setMetrics();
        VisibleToken::deleteSelf();
    }
    if (sel)
        sel->tokenSplit(*this, i, left, right);
    return record;
}

std::shared_ptr<VisibleToken> AsciiToken::merg(AbsTextSelection* sel)
{
    // The visible token before may stand on an earlier line; the joined token then goes to that
    // line.
    VisibleToken* before = prevVisToken();
    if (!before || !canMergWith(*before) || !before->line())
        return nullptr;
    const auto self = ownerOf(this);
    const auto p = std::static_pointer_cast<AsciiToken>(ownerOf(before));
    std::shared_ptr<VisibleToken> joined;
    if (sel) {
        const auto record = sel->findTokenSplitRecord(*p, *this);
        // The old token returns only if the text does not hold it and this token can still merge
        // with it; otherwise a new one is made.
        if (record && detached(record->cutToken().get()) && canMergWith(*record->cutToken()))
            joined = record->cutToken();
    }
    if (!joined) {
        // Joining "he" and "llo" makes "hello" with cut index 2, the same record a cut there would
        // make, so cutting at 2 again can bring both pieces back.
        joined = newInstance(p->text() + text_, ownStyle());
        if (sel)
            sel->addSplitRecord(
                std::make_shared<RealTokenSplitRecord>(p, self, SeparatorToken::make(), joined, p->length()));
    }
    // p is the anchor, so the joined token goes in before p and this token leave. The shared
    // pointers p and self keep both alive for tokenSubsumed.
    p->line()->insertBefore(*p, joined);
    joined->setMetrics();
    joined->cacheSelf();
    p->VisibleToken::deleteSelf();
    VisibleToken::deleteSelf();
    if (sel)
        sel->tokenSubsumed(joined, *p, *this);
    return joined;
}

// --- caret ---

void AsciiToken::enterLeftChar(TokenRef& ref, int n)
{
    // The n characters already consumed are counted from the left edge: n = 1 gives offset 1, or 2
    // when the token starts with a surrogate pair.
    ref.set(*this, ceilBoundary(n));
}

void AsciiToken::enterLeftCursor(TokenRef& ref, int n)
{
    ref.set(*this, ceilBoundary(n));
}

void AsciiToken::enterRightChar(TokenRef& ref, int n)
{
    // Counted from the right edge: n = 1 in a word of 3 gives offset 2. An n beyond the length
    // ends at 0.
    ref.set(*this, floorBoundary(length() - n));
}

void AsciiToken::enterRightCursor(TokenRef& ref, int n)
{
    ref.set(*this, floorBoundary(length() - n));
}

void AsciiToken::leftCursor(TokenRef& ref)
{
    if (ref.offset() != 0) {
        ref.offset(stepBack(ref.offset()));
        return;
    }
    // Offset 0 here and the end of the token before are the same place in the text, so the move
    // enters that token with one character already consumed.
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, 1);
}

void AsciiToken::rightCursor(TokenRef& ref)
{
    if (ref.offset() != length()) {
        ref.offset(stepForward(ref.offset()));
        return;
    }
    if (AbsToken* n = nextTok())
        n->enterLeftCursor(ref, 1);
}

bool AsciiToken::canLeftKey(const TokenRef& ref) const
{
    if (ref.offset() != 0)
        return true;
    // At the left edge a visible token must come before, and it must not be one that answers
    // isFirst; to the right any later visible token will do.
    const VisibleToken* p = prevVisToken();
    return p && !p->isFirst();
}

bool AsciiToken::canRightKey(const TokenRef& ref) const
{
    return ref.offset() != length() || nextVisToken();
}

void AsciiToken::upCursor(TokenRef& ref, TokenRef& ref2)
{
    // x is worked out in line coordinates before the call, because upKey overwrites the very ref
    // it is read from.
    const double x = cachedX() + subTokenWidth(ref.offset());
    if (AbsLine* p = line() ? line()->prevLine() : nullptr)
        p->upKey(x, ref, ref2);
}

void AsciiToken::downCursor(TokenRef& ref, TokenRef& ref2)
{
    const double x = cachedX() + subTokenWidth(ref.offset());
    if (AbsLine* n = line() ? line()->nextLine() : nullptr)
        n->downKey(x, ref, ref2);
}

bool AsciiToken::refOnLeftEdge(const TokenRef& ref) const
{
    return ref.token() == this && ref.offset() == 0;
}

bool AsciiToken::refOnRightEdge(const TokenRef& ref) const
{
    return ref.token() == this && ref.offset() == length();
}

void AsciiToken::takeCursorAtFormat(TokenRef& ref, double x, double y)
{
    // The form point in the token's own (line) coordinates, through the inverse of its form
    // stack; a token not shown in a view takes the point as given.
    if (const auto stack = stackFormYesRotation())
        x = stack->inverse().mapX(x, y);
    takeCursorAtLineFormat(ref, x);
}

void AsciiToken::takeCursorAtLineFormat(TokenRef& ref, double x)
{
    // The hit test wants x measured from the token's left edge; a point left of the token gives 0
    // and one beyond its right edge gives the length.
    ref.set(*this, pixToLocForm(x - cachedX()));
}

// --- widths and positions inside the run ---

double AsciiToken::subTokenWidth(int k) const
{
    // With a character space c, the prefix width already holds k times c; the boundary after
    // character k is taken at that width (the hit-test midpoints use the same widths).
    return k <= 0 ? 0.0 : prefixWidth(std::min(k, length()));
}

double AsciiToken::locToPixMidPoint(int i) const
{
    // With prefix widths 0, 6, 10 the midpoints for i = 1 and 2 are 3 and 8; i = 3, one past the
    // length, answers the stored width.
    if (i <= 0)
        return 0.0;
    if (i == length() + 1)
        return cachedW();
    return (subTokenWidth(i - 1) + subTokenWidth(i)) / 2.0;
}

int AsciiToken::pixToLocForm(double dx) const
{
    const int n = length();
    // An empty run has only the boundary 0, and mid(1) below would read past the widths.
    if (n == 0)
        return 0;
    // The code-point boundaries and the widths up to each.
    std::vector<int> bounds{0};
    for (int i = ceilBoundary(1); i <= n; i = ceilBoundary(i + 1)) {
        bounds.push_back(i);
        // Without this exit the loop would not end, because ceilBoundary clamps n + 1 back to n.
        if (i == n)
            break;
    }
    std::vector<double> widths;
    widths.reserve(bounds.size());
    for (int b : bounds)
        widths.push_back(subTokenWidth(b));
    const auto mid = [&](size_t j) { return (widths[j - 1] + widths[j]) / 2.0; };
    // A point takes the boundary whose half it falls in, a midpoint going to the left one. With
    // widths 0, 6, 10, dx 3 gives 0, 7 gives 1 and 9 gives 2.
    if (dx <= mid(1) + slack)
        return 0;
    for (size_t j = 1; j + 1 < bounds.size(); ++j)
        if (dx <= mid(j + 1) + slack)
            return bounds[j];
    return n;
}

double AsciiToken::glyphPosition(int i, AbsGraphicContext& gc) const
{
    i = std::clamp(i, 0, length());
    const std::vector<double> positions = gc.grphyPositions(cachedW(), *this);
    // The context's positions are used only when there is one for each boundary, the length plus
    // one; otherwise the widths of the layout serve.
    if (positions.size() == static_cast<size_t>(length()) + 1)
        return positions[static_cast<size_t>(i)];
    return subTokenWidth(i);
}

double BlackToken::locToPixDispToForm(int i, AbsGraphicContext& gc) const
{
    const double p = glyphPosition(i, gc);
    // Inside a word the bar moves back into the middle of the character space: with a space of 2,
    // position 20 becomes 19. The two edges stay where they are.
    return i > 0 && i < length() ? p - charSpaceInherited() / 2.0 : p;
}

double WhiteToken::locToPixDispToForm(int i, AbsGraphicContext& gc) const
{
    // White space is widened by the word space as a whole, not after each character, so there is
    // no gap to centre in.
    return glyphPosition(i, gc);
}

void TextToken::paintText(AbsGraphicContext& gc, const RectDouble&)
{
    static const VnlColor black(0, 0, 0, 255);
    // A greeked word is a bar of the context's own colour: neither baseline nor colour is looked up.
    if (gc.greeksText(*this)) {
        gc.drawString(text(), RectDouble(cachedX(), cachedY(), cachedX2(), cachedY2()), *this, black, 0.0);
        return;
    }
    const VisibleLine* l = visibleLine();
    // The ascent is taken from the line and not from the token, so the words of one line are drawn
    // to a common baseline.
    const double baseline = l ? l->maxChildrenAscentDyna() : 0.0;
    gc.drawString(text(), *rect(), *this, fontColorInherited().value_or(black), baseline);
}

void AsciiToken::setCloneValues(const CoreComponent& source)
{
    VisibleToken::setCloneValues(source);
    text_ = static_cast<const AsciiToken&>(source).text_;
}

void AsciiToken::printMid(TabbedStream& stream) const
{
    stream.write("[");
    stream.write(text_);
    stream.write("]");
}

// --- TextToken ---

TextToken::TextToken(Token, QString text, std::shared_ptr<TextStyle> style)
    : BlackToken(std::move(text), std::move(style))
{
}

std::shared_ptr<TextToken> TextToken::make(const QString& text, std::shared_ptr<TextStyle> style)
{
    return std::make_shared<TextToken>(Token{}, text, std::move(style));
}

bool TextToken::canGroupWith(const Tile& t) const
{
    return static_cast<const AbsToken&>(t).isTextToken();
}

TokenGroup TextToken::group()
{
    return TokenGroup::newTokenGroupLocal(*this);
}

TokenGroup TextToken::groupPullUp()
{
    return TokenGroup::newTokenGroupPullUp(*this);
}

bool TextToken::isBreakable() const
{
    // A surrogate pair has length 2 but is one character, so it cannot be cut.
    return length() >= 2 && !isSingleCodePoint();
}

double TextToken::wPSpaceDyna() const
{
    // The character space counts once for each unit, after the last one too: a word of 4 with
    // width 20 and space 1 takes 24.
    return keptWidth([](const VisibleToken& t) { return t.widthMetricsInstant() + t.charSpaceInherited() * t.length(); });
}

double TextToken::wPSpaceDyna(const TextCellI* cell) const
{
    if (!fontManager())
        return widthMetricsInstant();
    return widthOfText(text(), cell) + charSpaceInherited() * length();
}

double TextToken::prefixWidth(int k) const
{
    return widthOfText(text().left(k)) + charSpaceInherited() * k;
}

std::shared_ptr<AsciiToken> TextToken::newInstance(const QString& text, std::shared_ptr<TextStyle> style) const
{
    return make(text, std::move(style));
}

std::shared_ptr<VisibleToken> TextToken::subToken(int start, int end) const
{
    // An empty range gives no token. Otherwise the piece is a new token on no line that shares
    // this one's style.
    if (start >= end)
        return nullptr;
    return make(text().mid(start, end - start), ownStyle());
}

// --- WhiteToken ---

WhiteToken::WhiteToken(Token, QString text, std::shared_ptr<TextStyle> style)
    : AsciiToken(std::move(text), std::move(style))
{
}

std::shared_ptr<WhiteToken> WhiteToken::make(const QString& text, std::shared_ptr<TextStyle> style)
{
    return std::make_shared<WhiteToken>(Token{}, text, std::move(style));
}

bool WhiteToken::canGroupWith(const Tile& t) const
{
    return static_cast<const AbsToken&>(t).isSpaceToken();
}

TokenGroup WhiteToken::group2()
{
    return TokenGroup::newTokenGroupLocal(*this);
}

namespace {

TokenGroup groupOf(Tile* t)
{
    return t ? static_cast<AbsToken*>(t)->group() : TokenGroup();
}

} // namespace

std::optional<TokenPair> WhiteToken::pairPullUp()
{
    // The pair is the white run and, ahead of it, the group of whatever precedes the run. An empty
    // run has no token before it to ask, so this token's own neighbour is used.
    TokenGroup white = TokenGroup::newTokenGroupLocal(*this);
    TokenGroup before = groupOf(white.isEmpty() ? prevTile() : white.prevToken());
    return TokenPair(std::move(before), std::move(white));
}

std::optional<TokenPair> WhiteToken::pairPushDown()
{
    // Starts at the first token of the group, so the whole white run moves down whichever of its
    // tokens was asked.
    TokenGroup white = firstInGroup()->group2();
    TokenGroup before = groupOf(white.isEmpty() ? prevTile() : white.prevToken());
    return TokenPair(std::move(before), std::move(white));
}

double WhiteToken::wPSpaceDyna() const
{
    // The word space is added once for the token, however many characters it has: three spaces of
    // 3 with a word space of 2 take 11.
    return keptWidth([](const VisibleToken& t) { return t.widthMetricsInstant() + t.wordSpaceInherited(); });
}

double WhiteToken::wPSpaceDyna(const TextCellI* cell) const
{
    if (!fontManager())
        return widthMetricsInstant();
    return widthOfText(text(), cell) + wordSpaceInherited();
}

double WhiteToken::wPSpacePJustifyDyna() const
{
    const double w = wPSpaceDyna();
    const AbsToken* before = prevTok();
    const VisibleLine* l = visibleLine();
    // Only white space right behind a black token is stretched; a white token that follows another
    // white one keeps its plain width.
    return before && before->isBlackToken() && l ? w + l->extraJustifySpaceDyna() : w;
}

double WhiteToken::prefixWidth(int k) const
{
    // The word space and the justification extra count in full from the first character on. With
    // spaces 3 wide, word space 2 and extra 4, k = 1 gives 9 and k = 2 gives 12; subTokenWidth
    // answers 0 for k = 0 without coming here.
    double w = widthOfText(text().left(k)) + wordSpaceInherited();
    const AbsToken* before = prevTok();
    if (const VisibleLine* l = visibleLine(); before && before->isBlackToken() && l)
        w += l->extraJustifySpaceDyna();
    return w;
}

std::shared_ptr<AsciiToken> WhiteToken::newInstance(const QString& text, std::shared_ptr<TextStyle> style) const
{
    return make(text, std::move(style));
}

std::shared_ptr<VisibleToken> WhiteToken::subToken(int start, int end) const
{
    if (start >= end)
        return nullptr;
    return make(text().mid(start, end - start), ownStyle());
}

} // namespace varnel
