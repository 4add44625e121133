/*
 * Moves a text cursor by way of its token and lets it outlive edits that replace tokens. A
 * position becomes a line index and a character count on that line, and is found again by walking
 * the canvas from its top line. The reference holds this location twice, in its own fields and in
 * the cache it owns. It must be cached while the token is still in a canvas; changing token or
 * offset does not refresh it.
 */
#include "text/TokenRef.h"

#include "text/AbsLine.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleToken.h"

namespace varnel {

namespace {

struct Location {
    std::weak_ptr<TextCanvas> canvas;
    int lineIndex = 0;
    int lineCharOffset = 0;
    double bias = 0.0;
};

Location locate(const VisibleToken* token, int offset)
{
    Location loc;
    // A token outside a line or canvas yields a location without a canvas, which restore answers
    // by changing nothing.
    AbsLine* line = token ? token->line() : nullptr;
    TextCanvas* canvas = line ? line->canvas() : nullptr;
    if (!canvas)
        return loc;
    loc.canvas = ownerOf(canvas);
    if (line != canvas->topLine()) {
        int index = 1;
        for (const AbsLine* l = canvas->topLine()->nextLine(); l && l != line && l != canvas->bottomLine();
             l = l->nextLine())
            ++index;
        loc.lineIndex = index;
    }
    loc.lineCharOffset = token->charsBeforeMe() + offset;
    // The end of one token and the start of the next have the same character count; the bias tells
    // them apart. With "ab" and "cd" on a line both give 2, but only the start of "cd" gets 0.5.
    loc.bias = offset == 0 ? 0.5 : 0.0;
    return loc;
}

// The end of the text of a canvas, where a location past it lands.
void placeAtEnd(const TextCanvas& canvas, TokenRef& owner)
{
    // With no visible token before the bottom pad, the reference keeps its place.
    VisibleToken* last = canvas.bottomLine()->bottomPad()->prevVisToken();
    if (last)
        owner.set(*last, last->isParag() ? 1 : last->length());
}

// Rebuilds a position from a location. When the text no longer holds it (fewer lines, or fewer
// characters), the reference goes to the last position found on the way, or to the end of the
// canvas's text; it stays where it is only when the canvas is gone.
void restore(const Location& loc, TokenRef& owner)
{
    const auto canvas = loc.canvas.lock();
    if (!canvas)
        return;
    AbsLine* line = canvas->topLine();
    for (int i = 0; i < loc.lineIndex && line && line != canvas->bottomLine(); ++i)
        line = line->nextLine();
    if (!line || line == canvas->bottomLine() || !(loc.lineCharOffset > -loc.bias)) {
        placeAtEnd(*canvas, owner);
        return;
    }
    double remaining = loc.lineCharOffset;
    VisibleToken* lastSeen = nullptr;
    AbsToken* tile = line->firstToken()->nextTok();
    int u = tile && tile->isVisibleToken() ? tile->length() : 0;
    // For a count of 2 over "ab" and "cd", bias 0 stops at once, as 2 > 2 fails, and gives "ab" at
    // 2; bias 0.5 goes on, as 2 > 1.5, and gives "cd" at 0. Tiles that are not visible count 0
    // characters and never stop the walk.
    while (tile && remaining > u - loc.bias) {
        if (tile->isVisibleToken()) {
            remaining -= u;
            lastSeen = static_cast<VisibleToken*>(tile);
        }
        tile = tile->nextTok();
        u = tile && tile->isVisibleToken() ? tile->length() : 0;
    }
    if (tile && tile->isVisibleToken())
        owner.set(*static_cast<VisibleToken*>(tile), static_cast<int>(remaining));
    else if (lastSeen)
        owner.set(*lastSeen, lastSeen->isParag() ? 1 : lastSeen->length());
    else
        placeAtEnd(*canvas, owner);
}

} // namespace

// --- TokenRefCache ---

void TokenRefCache::cacheLoc()
{
    if (!owner_)
        return;
    const Location loc = locate(owner_->token(), owner_->offset());
    canvas_ = loc.canvas;
    lineIndex_ = loc.lineIndex;
    lineCharOffset_ = loc.lineCharOffset;
    bias_ = loc.bias;
}

void TokenRefCache::restoreLoc()
{
    if (owner_)
        restore(Location{canvas_, lineIndex_, lineCharOffset_, bias_}, *owner_);
}

// --- TokenRef ---

TokenRef::TokenRef()
    : cache_(std::make_unique<TokenRefCache>(this))
{
}

TokenRef::TokenRef(std::shared_ptr<VisibleToken> token, int offset)
    : token_(std::move(token))
    , offset_(offset)
    , cache_(std::make_unique<TokenRefCache>(this))
{
}

std::shared_ptr<TokenRef> TokenRef::newTokenSelection(VisibleToken& token, double x, double y)
{
    auto ref = std::make_shared<TokenRef>();
    // The token must place the reference first: cached before that, the location would be empty.
    token.takeCursorAtFormat(*ref, x, y);
    ref->cacheLoc();
    return ref;
}

void TokenRef::set(VisibleToken& token, int offset)
{
    token_ = ownerOf(&token);
    offset_ = offset;
}

void TokenRef::set(std::shared_ptr<VisibleToken> token, int offset)
{
    token_ = std::move(token);
    offset_ = offset;
}

// The token gets the reference itself, so a step can change token and offset together; without a
// token nothing moves.
void TokenRef::leftChar()
{
    if (token_)
        token_->leftChar(*this);
}

void TokenRef::rightChar()
{
    if (token_)
        token_->rightChar(*this);
}

void TokenRef::leftCursor()
{
    if (token_)
        token_->leftCursor(*this);
}

void TokenRef::rightCursor()
{
    if (token_)
        token_->rightCursor(*this);
}

bool TokenRef::canLeftKey() const
{
    return token_ && token_->canLeftKey(*this);
}

bool TokenRef::canRightKey() const
{
    return token_ && token_->canRightKey(*this);
}

bool TokenRef::canUpKey() const
{
    return token_ && token_->canUpKey();
}

bool TokenRef::canDownKey() const
{
    return token_ && token_->canDownKey();
}

bool TokenRef::isAtEnd() const
{
    return token_ && offset_ == token_->length();
}

// Cuts at the current offset, or returns none without a token. This method does not move the
// reference to either piece.
std::shared_ptr<AbsTokenSplitRecord> TokenRef::split(AbsTextSelection* sel) const
{
    // The token may cut itself away: the reference keeps it alive meanwhile.
    const auto keep = token_;
    return keep ? keep->split(offset_, sel) : nullptr;
}

void TokenRef::cacheLoc()
{
    const Location loc = locate(token_.get(), offset_);
    canvas_ = loc.canvas;
    lineIndex_ = loc.lineIndex;
    lineCharOffset_ = loc.lineCharOffset;
    bias_ = loc.bias;
    cache_->cacheLoc();
}

void TokenRef::restoreLoc()
{
    // The cache goes last, so its location wins if it was refreshed on its own through cache(); if
    // its canvas is gone, this first result stands.
    restore(Location{canvas_, lineIndex_, lineCharOffset_, bias_}, *this);
    cache_->restoreLoc();
}

// The result points to one of the arguments and is valid only as long as that reference. If either
// has no token, the anchor is returned.
const TokenRef* TokenRef::first(const TokenRef& anchor, const TokenRef& other)
{
    if (!anchor.token_ || !other.token_)
        return &anchor;
    if (anchor.token_ != other.token_)
        return anchor.token_->proceeds(*other.token_) ? &anchor : &other;
    return other.offset_ < anchor.offset_ ? &other : &anchor;
}

void TokenRef::print(TabbedStream& stream) const
{
    stream.tab();
    stream.write("<");
    stream.write(offset_);
    stream.write(">");
    stream.write(QString(QChar(13)));
    if (token_)
        token_->print(stream);
}

} // namespace varnel
