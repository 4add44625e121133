/*
 * Drains a text stream over the source, styling each token before the packet takes it; without a
 * packet nothing is read.
 */
#include "text/StringParser.h"

#include "text/TextStream.h"
#include "text/TokenPacket.h"
#include "text/VisibleToken.h"

namespace varnel {

void StringParser::parse()
{
    if (!packet_)
        return;
    TextStream stream(source_, nullptr);
    while (!stream.atEnd()) {
        auto token = stream.nextToken();
        token->textStyle33(token->nullStyle());
        packet_->add(std::move(token));
    }
}

} // namespace varnel
