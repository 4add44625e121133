#pragma once

#include "base/VnlObj.h"

#include <QList>

#include <memory>

namespace varnel {

class VisibleToken;

// An ordered run of visible tokens outside their lines' order of ownership: the live tokens of
// a canvas handed out by packetOutput (still linked in their lines), or tokens that belong to
// no line. The packet shares its tokens.
class TokenPacket final : public CoreComponent {
public:
    static std::shared_ptr<TokenPacket> brandNew() { return std::make_shared<TokenPacket>(); }

    const QList<std::shared_ptr<VisibleToken>>& tokens() const { return tokens_; }
    void add(std::shared_ptr<VisibleToken> token) { tokens_.append(std::move(token)); }

    QString shortName() const override { return QStringLiteral("TokenPacket"); }
    std::shared_ptr<CoreComponent> newClone() const override { return brandNew(); }

private:
    QList<std::shared_ptr<VisibleToken>> tokens_;
};

} // namespace varnel
