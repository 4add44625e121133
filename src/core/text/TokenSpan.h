#pragma once

#include "base/VnlObj.h"

#include <QList>
#include <QString>

#include <memory>

namespace varnel {

class FragmentStyle;
class ParagToken;
class VisibleToken;

// A run of consecutive tokens of one paragraph that share one character style, or a single
// expression token: what the document writer writes as one span element. It lives for the
// writing of one paragraph and shares its tokens for that time. No object id.
class TokenSpan final : public VnlObj {
public:
    explicit TokenSpan(std::shared_ptr<VisibleToken> startToken = nullptr)
        : startToken_(std::move(startToken))
    {
    }

    const QList<std::shared_ptr<VisibleToken>>& tokens() const { return tokens_; }
    // The token the span was begun at.
    const std::shared_ptr<VisibleToken>& startToken() const { return startToken_; }
    void add(std::shared_ptr<VisibleToken> token) { tokens_.append(std::move(token)); }
    bool isEmpty() const { return tokens_.isEmpty(); }

    // The own style of the start token; none for a span without tokens, or a start token
    // whose style is not a fragment style.
    std::shared_ptr<FragmentStyle> fragStyle() const;
    // The unformatted text of the tokens in order (an expression token's unformatted value).
    QString stringUnformated() const;

    // One indented line per token with its unformatted text.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TokenSpan"); }

private:
    QList<std::shared_ptr<VisibleToken>> tokens_;
    std::shared_ptr<VisibleToken> startToken_;
};

// Cuts a run of visible tokens into spans, from a start token up to an end token (exclusive:
// the first visible token after the run; none runs to the end of the text). A span begun at s
// takes each following visible token while s accepts it (sameSpanAs); a token that accepts
// nothing, not even itself (a paragraph mark, a separator), is passed over with an empty span.
class TokenSpanParag final : public VnlObj {
public:
    TokenSpanParag(VisibleToken* start, const VisibleToken* end)
        : nextStart_(start)
        , endToken_(end)
        , cursor_(start)
    {
    }
    // The tokens of the paragraph the mark opens: from the token after it to the next mark.
    static TokenSpanParag ofParagraph(const ParagToken& parag);

    // The walk is over.
    bool atEnd() const { return !cursor_ || cursor_ == endToken_; }
    // The next span, possibly empty; asked only while the walk is not over.
    TokenSpan nextSpan();
    // Every span that holds a token, in order.
    QList<TokenSpan> allSpans();

    QString shortName() const override { return QStringLiteral("TokenSpan"); }

private:
    VisibleToken* nextStart_;
    const VisibleToken* endToken_;
    VisibleToken* cursor_;
};

} // namespace varnel
