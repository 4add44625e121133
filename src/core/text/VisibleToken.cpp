/*
 * Works out a text token's effective style, its measurements, its place on the line, its selection
 * painting and its moves between lines. Style values pass through one cascade, and the font name
 * and size it finds go with the token's string to the cell's font manager. While the canvas gives
 * a nonzero level stamp, measures can be kept in the token until a style, holder or level stamp
 * changes. Live positions add up widths back to the pad, whereas cached ones start from the
 * predecessor's stored right edge, so caching must run left to right.
 */
#include "text/VisibleToken.h"

#include "draw/AbsFontManager.h"
#include "draw/AbsGraphicContext.h"
#include "geom/Transform.h"
#include "style/ParagStyle.h"
#include "text/AbsLine.h"
#include "text/ParagToken.h"
#include "text/SeparatorToken.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/BottomLine.h"
#include "text/TokenRef.h"
#include "text/TextSelectionI.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleLine.h"

#include <typeinfo>

namespace varnel {

namespace {

// A null name counts as unset as well as the marker, so a style that carries no name falls through
// to the next level.
bool fontNameUnset(const QString& name)
{
    return name.isNull() || name == Inherit::fontName;
}

// The first level whose value is not the marker gives the value: the token's own style, its
// paragraph token's own style, then the cell (which reads the book after its own style).
template <class T, class Get, class Unset, class FromCell>
T cascade(const VisibleToken& token, const TextCellI* cell, Get get, Unset unset, FromCell fromCell, T marker)
{
    // With a marker in the own style, 14 in the paragraph token's style and 12 in the cell, the
    // answer is 14.
    if (const TextStyle* own = token.ownStyle().get(); own && !unset(get(*own)))
        return get(*own);
    const ParagToken* holder = token.paragHolder();
    // A token can be its own paragraph holder; its style was already tried above, so it is not
    // asked twice.
    if (holder && holder != &token) {
        if (const TextStyle* style = holder->ownStyle().get(); style && !unset(get(*style)))
            return get(*style);
    }
    // The cell's answer is final and is not tested against the marker. Without a cell the marker
    // itself goes back, so a caller may receive an unset value instead of a usable one.
    if (cell)
        return fromCell(*cell);
    return marker;
}

} // namespace

// --- the cascade ---

QString VisibleToken::fontNameInherited(const TextCellI* cell) const
{
    return cascade<QString>(
        *this, cell, [](const TextStyle& s) { return s.fontName(); }, fontNameUnset,
        [](const TextCellI& c) { return c.fontNameInherited(); }, QString(Inherit::fontName));
}

// The empty optional serves as the marker here, so a token without a cell and with no colour at
// the first two levels yields no colour.
OptColor VisibleToken::fontColorInherited() const
{
    return cascade<OptColor>(
        *this, textCell(), [](const TextStyle& s) { return s.fontColor(); },
        [](const OptColor& c) { return !c.has_value(); }, [](const TextCellI& c) { return c.fontColorInherited(); },
        std::nullopt);
}

double VisibleToken::fontSizeInherited(const TextCellI* cell) const
{
    return cascade<double>(
        *this, cell, [](const TextStyle& s) { return s.fontSize(); },
        [](double v) { return v == Inherit::fontSize; }, [](const TextCellI& c) { return c.fontSizeInherited(); },
        Inherit::fontSize);
}

double VisibleToken::charSpaceInherited() const
{
    return cascade<double>(
        *this, textCell(), [](const TextStyle& s) { return s.charSpace(); },
        [](double v) { return v == Inherit::charSpace; }, [](const TextCellI& c) { return c.charSpaceInherited(); },
        Inherit::charSpace);
}

double VisibleToken::wordSpaceInherited() const
{
    return cascade<double>(
        *this, textCell(), [](const TextStyle& s) { return s.wordSpace(); },
        [](double v) { return v == Inherit::wordSpace; }, [](const TextCellI& c) { return c.wordSpaceInherited(); },
        Inherit::wordSpace);
}

ParagToken* VisibleToken::paragHolder() const
{
    return line() ? line()->paragHolder() : nullptr;
}

std::shared_ptr<ParagStyle> VisibleToken::paragStyle() const
{
    const ParagToken* holder = paragHolder();
    return holder ? holder->paragStyle() : nullptr;
}

// --- metrics ---

AbsFontManager* VisibleToken::fontManager() const
{
    const TextCellI* cell = textCell();
    return cell ? cell->fontManager() : nullptr;
}

// Gives the record in which measures may be kept, or null when the caller has to measure afresh:
// the token keeps none, it has no line or canvas, or the canvas's level stamp is 0.
VisibleToken::Measures* VisibleToken::keptMeasures() const
{
    if (!keepsMeasures())
        return nullptr;
    const TextCanvas* canvas = line() ? line()->canvas() : nullptr;
    const uint64_t levels = canvas ? canvas->passLevels() : 0;
    if (levels == 0)
        return nullptr;
    Measures& m = measures_;
    // One differing stamp replaces the whole record, so measures taken under an earlier style,
    // holder or level state are never mixed with new ones.
    if (m.levels != levels || m.style != AbsToken::styleEpoch() || m.holder != AbsLine::holderEpoch()) {
        m = Measures{AbsToken::styleEpoch(), AbsLine::holderEpoch(), levels};
    }
    return &m;
}

double VisibleToken::ascentMetricsInstant() const
{
    Measures* kept = keptMeasures();
    if (kept && (kept->known & Measures::ascentKnown))
        return kept->ascent;
    AbsFontManager* fonts = fontManager();
    // This return comes before anything is noted, so the fallback is not kept and the next call
    // asks for the font manager again.
    if (!fonts)
        return -88.0;
    // Ascent and height are asked for at a size rounded to single precision, while widthOfText
    // passes the size unrounded.
    const double a = fonts->ascentMetrics(fontNameInherited(), toSinglePrecision(fontSizeInherited()), string());
    if (kept) {
        kept->ascent = a;
        kept->known |= Measures::ascentKnown;
    }
    return a;
}

double VisibleToken::heightMetricsInstant() const
{
    Measures* kept = keptMeasures();
    if (kept && (kept->known & Measures::heightKnown))
        return kept->height;
    const double h = heightMetricsInstant(textCell());
    if (kept) {
        kept->height = h;
        kept->known |= Measures::heightKnown;
    }
    return h;
}

// The record has a single width slot that does not remember which function filled it. A token must
// therefore pass the same measure each time during a pass, or it would get back the width of the
// earlier one.
double VisibleToken::keptWidth(double (*measure)(const VisibleToken&)) const
{
    Measures* kept = keptMeasures();
    if (kept && (kept->known & Measures::widthKnown))
        return kept->width;
    const double w = measure(*this);
    if (kept) {
        kept->width = w;
        kept->known |= Measures::widthKnown;
    }
    return w;
}

// The given cell only feeds the style cascade; the font manager still comes from the token's own
// cell. The result is not kept here, because it depends on the cell passed in.
double VisibleToken::heightMetricsInstant(const TextCellI* cell) const
{
    AbsFontManager* fonts = fontManager();
    if (!fonts)
        return -55.0;
    return fonts->heightMetrics(fontNameInherited(cell), toSinglePrecision(fontSizeInherited(cell)), string());
}

// Tests for the font manager itself because widthOfText answers 0.0 without one, which could not
// be told from the width of an empty text.
double VisibleToken::widthMetricsInstant() const
{
    return fontManager() ? widthOfText(string()) : -77.0;
}

double VisibleToken::widthOfText(const QString& text) const
{
    return widthOfText(text, textCell());
}

double VisibleToken::widthOfText(const QString& text, const TextCellI* cell) const
{
    AbsFontManager* fonts = fontManager();
    return fonts ? fonts->widthMetricsTRUE(fontNameInherited(cell), fontSizeInherited(cell), text) : 0.0;
}

double VisibleToken::wDirectText(const QString& text, const Transform& tran, const TextCellI* cell,
                                 bool cellVariant) const
{
    AbsFontManager* fonts = fontManager();
    if (!fonts)
        return -1.0;
    // The scale factors are multiplied in before rounding: size 10 with dpp 1.5, zoom 2 and
    // reduction 0.5 is measured at 15.
    const double size = toSinglePrecision(fontSizeInherited(cell) * tran.dpp * tran.zoom * tran.reduction);
    return cellVariant ? fonts->widthMetricsTRUE(fontNameInherited(cell), size, text)
                       : fonts->widthMetrics(fontNameInherited(cell), size, text);
}

double VisibleToken::wDirect(const Transform& tran) const
{
    return wDirectText(string(), tran, textCell(), false);
}

double VisibleToken::wDirect(const Transform& tran, const TextCellI* cell) const
{
    return wDirectText(string(), tran, cell, true);
}

void VisibleToken::setMetrics()
{
    // Measured and dropped: outside a reflow pass a token keeps no metrics, layout asks again.
    widthMetricsInstant();
    heightMetricsInstant();
    ascentMetricsInstant();
}

// --- caret by character ---

void VisibleToken::leftChar(TokenRef& ref)
{
    // Offsets run from 0 to length(). At 0 the caret enters the previous visible token from its
    // right side; with no such token it stays where it is.
    if (ref.offset() != 0) {
        ref.offset(stepBack(ref.offset()));
        return;
    }
    if (VisibleToken* p = prevVisToken())
        p->enterRightChar(ref, 1);
}

void VisibleToken::rightChar(TokenRef& ref)
{
    if (ref.offset() != length()) {
        ref.offset(stepForward(ref.offset()));
        return;
    }
    if (VisibleToken* n = nextVisToken())
        n->enterLeftChar(ref, 1);
}

bool VisibleToken::canUpKey() const
{
    return line() && line()->prevVisLine();
}

bool VisibleToken::canDownKey() const
{
    return line() && line()->nextVisLine();
}

// --- pairs and groups ---

namespace {

// The cast is unchecked, so the tile passed in must be a token; null gives an empty group.
TokenGroup group2Of(Tile* t)
{
    return t ? static_cast<AbsToken*>(t)->group2() : TokenGroup();
}

} // namespace

// Walks back as long as each token can group with the tile before it. If C groups with B but B
// does not group with A, starting from C answers B.
VisibleToken* VisibleToken::firstInGroup()
{
    VisibleToken* t = this;
    for (;;) {
        Tile* before = t->prevTile();
        if (!before || !t->canGroupWith(*before))
            return t;
        VisibleToken* p = t->prevVisToken();
        if (!p)
            return t;
        t = p;
    }
}

std::optional<TokenPair> VisibleToken::pairPullUp()
{
    TokenGroup text = groupPullUp();
    // With no text group, the search for the second group starts right behind this token instead
    // of behind the text.
    TokenGroup space = group2Of(text.isEmpty() ? nextTile() : text.nextToken());
    return TokenPair(std::move(text), std::move(space));
}

std::optional<TokenPair> VisibleToken::pairPushDown()
{
    // Starts from the group's first token, so that a word in several pieces goes down whole
    // whichever piece was asked.
    TokenGroup text = firstInGroup()->group();
    TokenGroup space = group2Of(text.isEmpty() ? nextTile() : text.nextToken());
    return TokenPair(std::move(text), std::move(space));
}

bool VisibleToken::canMergWith(const VisibleToken& t) const
{
    // Exactly the same class: a word never merges with white space, nor with a subclass. The
    // kind tests first, as they are cheaper than comparing the classes.
    if (isTextToken() != t.isTextToken() || isSpaceToken() != t.isSpaceToken())
        return false;
    // Only the tokens' own styles are compared; values they inherit play no part.
    return typeid(*this) == typeid(t) && sameStyle(ownStyle().get(), t.ownStyle().get());
}

// --- reflow moves ---

void VisibleToken::slideDownInScope(AbsTextSelection* sel)
{
    AbsLine* l = line();
    AbsLine* next = l ? l->nextLine() : nullptr;
    // Without a following line the token stays put, so a caller that needs the move has to make
    // that line first.
    if (!next)
        return;
    const auto self = ownerOf(this);
    next->moveFromTop(self);
    // The neighbour is looked up after the move, so it is the one at the token's new place that
    // gets the chance to merge.
    if (AbsToken* after = nextTok())
        after->merg(sel);
}

void VisibleToken::slideUp(VisibleLine& target, AbsTextSelection* sel)
{
    // Holds the token while it belongs to no line. The canvas flag has to be set before the
    // removal, as the canvas is reached through the line the token is about to leave.
    const auto self = ownerOf(this);
    if (AbsLine* l = line(); l && l->canvas())
        l->canvas()->bottomLine()->tokenSlidUp = true;
    VisibleToken::deleteSelf();
    target.moveFromBottom(self, sel);
}

// The token is not cut here; the record names the tiles on either side of the split. Offset 3
// gives this token and the next tile, offset 0 the previous tile and this token.
std::shared_ptr<AbsTokenSplitRecord> VisibleToken::split(int offset, AbsTextSelection*)
{
    const auto self = ownerOf(this);
    if (offset != 0)
        return std::make_shared<FalseTokenSplitRecord>(self, ownerOf(nextTile()), SeparatorToken::make());
    return std::make_shared<FalseTokenSplitRecord>(ownerOf(prevTile()), self, SeparatorToken::make());
}

void VisibleToken::deleteSelf()
{
    // Both the token and its line are held to the end of the method, since the removal may drop
    // their last other owner and the line is still asked afterwards whether it is empty.
    const auto self = ownerOf(this);
    AbsLine* l = line();
    const auto keepLine = ownerOf(l);
    // Read before the removal, while the token's links still show its neighbours.
    const auto* after = static_cast<const AbsToken*>(nextTile());
    if (l && prevTile() == l->firstToken() && after && after->isParag())
        AbsLine::holderChanged(); // the paragraph token behind it comes to the line's head
    if (l && parent() == l)
        l->remove(this); // the line is the composite: no type test
    else
        DocComposite::deleteSelf();
    // A line that loses its last token goes too, so slideUp can make the line it pulls from
    // disappear.
    if (l && l->isEmpty())
        l->deleteSelf();
}

// --- place on the line ---

double VisibleToken::xDyna() const
{
    const Tile* p = prevTile();
    return p ? p->x2Dyna() : 0.0;
}

double VisibleToken::x2Dyna() const
{
    // Adds widths back to the pad in a loop, then the pad's right edge: a pad ending at 10, tokens
    // of 30 and 5 and this one of 20 give 65. The cast relies on each token before the pad being a
    // visible one.
    double sum = wPSpacePJustifyDyna();
    const AbsToken* t = prevTok();
    for (; t && !t->isPad(); t = t->prevTok())
        sum += static_cast<const VisibleToken*>(t)->wPSpacePJustifyDyna();
    return sum + (t ? t->x2Dyna() : 0.0);
}

double VisibleToken::xShift() const
{
    const Tile* p = prevTile();
    return p ? p->cachedX2() : 0.0;
}

void VisibleToken::cacheSelf()
{
    // The left edge comes from the predecessor's cache but the right edge is computed live, so the
    // two agree only if the predecessor was cached for the same layout.
    storeRect(xShift(), 0.0, x2Dyna(), y2Dyna());
}

VisibleLine* VisibleToken::visibleLine() const
{
    AbsLine* l = line();
    return l && l->isVisibleLine() ? static_cast<VisibleLine*>(l) : nullptr;
}

// --- painting ---

void VisibleToken::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    if (gc.greeksText(*this))
        paintSelf(gc, damaged);
    else
        Tile::paint(gc, damaged);
}

void VisibleToken::paintSelf(AbsGraphicContext& gc, const RectDouble& dirty)
{
    // The selection goes first so that the text is drawn over its fill.
    paintSelection(gc, dirty);
    paintText(gc, dirty);
}

void VisibleToken::paintSelection(AbsGraphicContext& gc, const RectDouble& dirty)
{
    const AbsTextSelection* sel = gc.twoTokenRef();
    if (!sel || sel->isMerged())
        return;
    const TokenRef* first = sel->firstRef();
    const TokenRef* last = sel->lastRef();
    const VisibleToken* firstToken = sel->firstToken();
    const VisibleToken* lastToken = sel->lastToken();
    if (!first || !last || !firstToken || !lastToken)
        return;
    const double x = cachedX();
    const double y = cachedY();
    const double x2 = cachedX2();
    const double y2 = cachedY2();
    std::shared_ptr<RectDouble> r;
    // An end token is filled only from or up to its caret offset, a token between the ends whole,
    // others not at all. With x at 100 and offsets lying 12 and 30 into a token that holds both
    // ends, the fill runs from 112 to 130.
    if (firstToken == this && lastToken == this)
        r = RectDouble::make(x + locToPixDispToForm(first->offset(), gc), y, x + locToPixDispToForm(last->offset(), gc), y2);
    else if (firstToken == this)
        r = RectDouble::make(x + locToPixDispToForm(first->offset(), gc), y, x2, y2);
    else if (lastToken == this)
        r = RectDouble::make(x, y, x + locToPixDispToForm(last->offset(), gc), y2);
    else if (firstToken->proceeds(*this) && proceeds(*lastToken))
        r = RectDouble::make(x, y, x2, y2);
    else
        return;
    fillSelectionRect(gc, dirty, std::move(r));
}

void VisibleToken::fillSelectionRect(AbsGraphicContext& gc, const RectDouble&, std::shared_ptr<RectDouble> rect)
{
    // Fills the whole rectangle without clipping it to the damaged area; the pointer is
    // dereferenced untested, so it must not be null.
    gc.fillRect(*rect, selectionColor());
}

// --- value sets and serialising ---

StyleValuesSet VisibleToken::charSpaceSet() const
{
    // Reports the own style only: a token without one gives an empty set, even though it inherits
    // a value. The four sets below work alike.
    return ownStyle() ? ownStyle()->charSpaceSet() : StyleValuesSet();
}

StyleValuesSet VisibleToken::fontColorSet() const
{
    return ownStyle() ? ownStyle()->fontColorSet() : StyleValuesSet();
}

StyleValuesSet VisibleToken::fontNameSet() const
{
    return ownStyle() ? ownStyle()->fontNameSet() : StyleValuesSet();
}

StyleValuesSet VisibleToken::fontSizeSet() const
{
    return ownStyle() ? ownStyle()->fontSizeSet() : StyleValuesSet();
}

StyleValuesSet VisibleToken::wordSpaceSet() const
{
    return ownStyle() ? ownStyle()->wordSpaceSet() : StyleValuesSet();
}

void VisibleToken::postSerialize()
{
    DocComposite::postSerialize();
    // The shared interned style replaces the copy that came back; the shared value itself is
    // left as it is.
    if (ownStyle())
        setOwnStyle(std::dynamic_pointer_cast<TextStyle>(ownStyle()->getExistingStyle()));
}

} // namespace varnel
