#pragma once

#include "expr/Value.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class TextStyle;
class VisibleToken;

// Cuts plain text into the tokens of the text engine: runs of non-white characters become text
// tokens, runs of white space white-space tokens, and every line feed a paragraph mark. Every
// token gets the stream's style (none for a stream made without one). Made over one text, read
// to its end and dropped.
class TextStream final {
public:
    TextStream(const std::optional<QString>& string, std::shared_ptr<TextStyle> style);

    bool atEnd() const;
    QChar peek() const; // not at the end
    // The next token; called only while atEnd is false.
    std::shared_ptr<VisibleToken> nextToken();
    std::shared_ptr<VisibleToken> readChunk();
    std::shared_ptr<VisibleToken> readWhiteSpace();

    // The white space of plain text: tab, line feed, line tabulation, form feed, carriage
    // return, U+001C to U+001F, the blank, and the Unicode space, line and paragraph separators
    // except the no-break spaces U+00A0, U+2007 and U+202F. U+0085 is not white space.
    static bool isWhiteSpace(char16_t c);

private:
    std::shared_ptr<Text> text_;
    std::shared_ptr<TextStyle> style_;
    int32_t position_ = 0;
};

} // namespace varnel
