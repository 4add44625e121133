#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class TokenPacket;

// Turns plain text (the clipboard's, when it holds no packet of ours) into a packet of text,
// white-space and paragraph tokens, each with its kind's null style, so that every property of
// the pasted text comes from the paragraph and cell it is inserted into. The tokens are neither
// measured nor linked: the insert command does that. Used once.
class StringParser final {
public:
    StringParser(std::optional<QString> source, std::shared_ptr<TokenPacket> packet)
        : source_(std::move(source))
        , packet_(std::move(packet))
    {
    }

    // Appends the tokens of the source (an absent source reads as the empty text) to the packet.
    void parse();

    const std::shared_ptr<TokenPacket>& packet() const { return packet_; }

private:
    std::optional<QString> source_;
    std::shared_ptr<TokenPacket> packet_;
};

} // namespace varnel
