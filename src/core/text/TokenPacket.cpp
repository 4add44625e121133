/*
 * Keeps a run of tokens in order and gives it out as plain text, as a copy with tokens of its own,
 * or as a dump. The packet shares ownership of its tokens, while first and last lend bare
 * pointers. For a copy, setCloneValues clones the tokens one by one, and postSerialize then passes
 * the finishing step on to them.
 */
#include "text/TokenPacket.h"

#include "text/VisibleToken.h"

namespace varnel {

VisibleToken* TokenPacket::first() const
{
    return tokens_.isEmpty() ? nullptr : tokens_.first().get();
}

VisibleToken* TokenPacket::last() const
{
    return tokens_.isEmpty() ? nullptr : tokens_.last().get();
}

QString TokenPacket::string() const
{
    QString s;
    // A paragraph mark goes out as CR LF whatever its own string holds: "ab", a mark and "cd" give
    // "ab\r\ncd".
    for (const auto& t : tokens_)
        s += t->isParag() ? QStringLiteral("\r\n") : t->string();
    return s;
}

std::shared_ptr<TokenPacket> TokenPacket::transferCopy() const
{
    auto copy = std::static_pointer_cast<TokenPacket>(cloneVNL());
    copy->postSerialize();
    return copy;
}

void TokenPacket::setCloneValues(const CoreComponent& source)
{
    CoreComponent::setCloneValues(source);
    const auto* packet = dynamic_cast<const TokenPacket*>(&source);
    QList<std::shared_ptr<VisibleToken>> clones;
    if (packet) {
        clones.reserve(packet->tokens_.size());
        for (const auto& t : packet->tokens_) {
            // A kind that gives no copy (a separator) is left out rather than held as none.
            if (auto clone = std::dynamic_pointer_cast<VisibleToken>(t->cloneVNL()))
                clones.append(std::move(clone));
        }
    }
    // Replaced only once the new list is complete; a source of another kind leaves the packet
    // empty.
    tokens_ = std::move(clones);
}

void TokenPacket::postSerialize()
{
    CoreComponent::postSerialize();
    for (const auto& t : tokens_)
        t->postSerialize();
}

void TokenPacket::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const auto& t : tokens_) {
        if (t->isParag()) {
            stream.tab();
            t->printTinyName(stream);
            stream.write(QString(QChar(13)));
        } else {
            t->printLineCR(stream);
        }
    }
    --stream.level;
}

} // namespace varnel
