#pragma once

#include <QString>

namespace varnel {

// The growable text buffer behind every debug dump and every XML printer. It
// keeps an indentation level that callers raise and lower around nested output;
// its own line ends are carriage returns alone.
class TabbedStream final {
public:
    int level = 0; // raised and lowered by callers, never by the stream itself

    void tab();                         // two blanks per level, nothing below 1
    void write(const QString& text) { buffer_ += text; }
    void write(const char* text) { buffer_ += QLatin1String(text); }
    void write(int value);
    void write(double value);           // two decimals, half up on the shortest digits
    void writeBoolean(bool b);
    void writeBooleanCR(bool b);
    void writeCR(const QString& text);
    void writeUTF8(const QString& text); // XML text escaping: &, <, > and every code point above 127

    QString toString() const { return buffer_; }

private:
    QString buffer_;
};

} // namespace varnel
