/*
 * Walks a string once with a single cursor, position_, that only moves forward. nextToken looks at
 * the character under the cursor and picks the reader; a reader takes a run, leaves the cursor
 * just past it and wraps it in a token. Callers test atEnd before each call, since peek does not.
 * The text "a", two blanks, a line feed and "b" gives four tokens.
 */
#include "text/TextStream.h"

#include "style/TextStyle.h"
#include "text/AsciiToken.h"
#include "text/ParagToken.h"

namespace varnel {

namespace {

constexpr char16_t lineFeed = 10;

} // namespace

TextStream::TextStream(const std::optional<QString>& string, std::shared_ptr<TextStyle> style)
    : text_(Text::make(string ? *string : QString()))
    , style_(std::move(style))
{
}

bool TextStream::isWhiteSpace(char16_t c)
{
    if ((c >= 9 && c <= 13) || (c >= 28 && c <= 32))
        return true;
    switch (c) {
    case 0x1680:
    case 0x205F:
    case 0x3000:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        break;
    }
    return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A);
}

bool TextStream::atEnd() const
{
    return position_ >= text_->text()->size();
}

QChar TextStream::peek() const
{
    return text_->text()->at(position_);
}

std::shared_ptr<VisibleToken> TextStream::nextToken()
{
    // Tested before white space, because isWhiteSpace also accepts a line feed and would swallow
    // the paragraph mark.
    if (peek().unicode() == lineFeed) {
        ++position_;
        return CarriageReturn::make(style_);
    }
    if (isWhiteSpace(peek().unicode()))
        return readWhiteSpace();
    return readChunk();
}

std::shared_ptr<VisibleToken> TextStream::readWhiteSpace()
{
    const int32_t start = position_++;
    while (!atEnd() && peek().unicode() != lineFeed && isWhiteSpace(peek().unicode()))
        ++position_;
    // One blank, by far the most common white space, shares one string: no text of its own.
    static const QString oneBlank = QStringLiteral(" ");
    if (position_ - start == 1 && text_->text()->at(start) == QLatin1Char(' '))
        return WhiteToken::make(oneBlank, style_);
    return WhiteToken::make(text_->text()->mid(start, position_ - start), style_);
}

std::shared_ptr<VisibleToken> TextStream::readChunk()
{
    const int32_t start = position_++;
    // The test goes by 16-bit units; neither half of a surrogate pair counts as white space, so a
    // pair stays in one token.
    while (!atEnd() && !isWhiteSpace(peek().unicode()))
        ++position_;
    return TextToken::make(text_->text()->mid(start, position_ - start), style_);
}

} // namespace varnel
