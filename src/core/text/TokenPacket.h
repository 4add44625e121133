#pragma once

#include "base/VnlObj.h"

#include <QList>
#include <QString>

#include <memory>

namespace varnel {

class VisibleToken;

// An ordered run of visible tokens taken out of their lines' order: the live tokens of a canvas
// handed out by packetOutput (still linked in their lines), copies of selected text, the tokens
// an edit inserts or removes, or the tokens parsed from plain text. Never a pad; a packet taken
// from a canvas holds no first token. The packet shares its tokens: the tokens it made (clones,
// parsed tokens) live as long as it, the live tokens of a canvas as long as their lines too.
class TokenPacket final : public CoreComponent {
public:
    static std::shared_ptr<TokenPacket> brandNew() { return std::make_shared<TokenPacket>(); }

    const QList<std::shared_ptr<VisibleToken>>& tokens() const { return tokens_; }
    // Appends the token; none is not taken.
    void add(std::shared_ptr<VisibleToken> token)
    {
        if (token)
            tokens_.append(std::move(token));
    }
    // None when the packet is empty.
    VisibleToken* first() const;
    VisibleToken* last() const;

    // The plain text: "\r\n" for every paragraph token, each other token's string.
    QString string() const;

    // The copy a clipboard transfer hands out: a deep copy (cloneVNL) that has gone through
    // postSerialize, so its tokens share the registered styles and its expression tokens come
    // unnamed (a pasted copy can never take over the registry name of the token it came from).
    std::shared_ptr<TokenPacket> transferCopy() const;

    // A new packet with an empty list.
    std::shared_ptr<CoreComponent> newClone() const override { return brandNew(); }
    // The list becomes a clone of each token of source, in order; the clones belong to no line
    // and are not linked to one another.
    void setCloneValues(const CoreComponent& source) override;
    // The id grows by 100000000, then each token's own step, in order.
    void postSerialize() override;

    // One indented line per token; paragraph tokens by their tiny name in brackets.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TokenPacket"); }

private:
    QList<std::shared_ptr<VisibleToken>> tokens_;
};

} // namespace varnel
