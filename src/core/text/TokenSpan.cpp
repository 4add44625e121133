/*
 * Groups the tokens of a paragraph into runs of one style and reads out a run's style and text.
 * The walker holds plain pointers into the text, so the tokens must stay linked until the walk is
 * over, while the spans it returns share theirs.
 */
#include "text/TokenSpan.h"

#include "style/TextStyle.h"
#include "text/ParagToken.h"
#include "text/VisibleToken.h"

namespace varnel {

std::shared_ptr<FragmentStyle> TokenSpan::fragStyle() const
{
    if (tokens_.isEmpty() || !startToken_)
        return nullptr;
    return std::dynamic_pointer_cast<FragmentStyle>(startToken_->ownStyle());
}

QString TokenSpan::stringUnformated() const
{
    QString s;
    for (const auto& t : tokens_)
        s += t->stringUnformated();
    return s;
}

void TokenSpan::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const auto& t : tokens_) {
        stream.tab();
        stream.write(t->stringUnformated());
        stream.write(QString(QChar(13)));
    }
    --stream.level;
}

TokenSpanParag TokenSpanParag::ofParagraph(const ParagToken& parag)
{
    return TokenSpanParag(parag.nextVisToken(), parag.nextParagHolder());
}

TokenSpan TokenSpanParag::nextSpan()
{
    cursor_ = nextStart_;
    if (!nextStart_ || nextStart_ == endToken_)
        return TokenSpan();
    VisibleToken* s = nextStart_;
    // Both positions must step past s here, or the loop in allSpans would never end.
    if (!s->sameSpanAs(*s)) {
        nextStart_ = cursor_ = s->nextVisToken();
        return TokenSpan();
    }
    TokenSpan span(ownerOf(s));
    span.add(ownerOf(s));
    cursor_ = s->nextVisToken();
    // Each token is compared with s, not with its neighbour, so the style of the start token
    // speaks for the whole run.
    while (cursor_ && cursor_ != endToken_ && s->sameSpanAs(*cursor_)) {
        span.add(ownerOf(cursor_));
        cursor_ = cursor_->nextVisToken();
    }
    nextStart_ = cursor_;
    return span;
}

QList<TokenSpan> TokenSpanParag::allSpans()
{
    QList<TokenSpan> spans;
    while (!atEnd()) {
        // Two tokens of one style, a separator and a further text token take three calls and give
        // two spans.
        TokenSpan span = nextSpan();
        if (!span.isEmpty())
            spans.append(std::move(span));
    }
    return spans;
}

} // namespace varnel
