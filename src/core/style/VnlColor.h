#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace varnel {

// The one colour type of the document model: four 8-bit channels packed into
// one ARGB integer, range-checked on construction, compared by value. Colours are
// plain values; anyone may make one.
class VnlColor final {
public:
    // Fails with std::invalid_argument carrying the range message when a
    // channel lies outside 0..255. For built-in values; colour dialogs and file
    // readers use create().
    VnlColor(int red, int green, int blue, int alpha);

    // The checked factory: no colour, and the range message in *error, when a
    // channel is out of range.
    static std::optional<VnlColor> create(int red, int green, int blue, int alpha, QString* error = nullptr);
    static VnlColor fromArgb(uint32_t argb);

    // The empty text when every channel is in range, else
    // "Color parameter outside of expected range:" and the labels of the
    // offending channels in the order alpha, red, green, blue.
    static QString testColorValueRange(int red, int green, int blue, int alpha);

    // A number in the integer notations ("#FAEBD7", "0x..", octal "0..", decimal,
    // optional sign) that fits in 32 bits; red, green and blue from its low 24
    // bits, alpha 255.
    static std::optional<VnlColor> decode(const QString& text);

    int32_t argb() const { return static_cast<int32_t>(argb_); }
    int red() const { return (argb_ >> 16) & 255; }
    int green() const { return (argb_ >> 8) & 255; }
    int blue() const { return argb_ & 255; }
    int alpha() const { return (argb_ >> 24) & 255; }

    bool operator==(const VnlColor& other) const { return argb_ == other.argb_; }
    int32_t hashCode() const { return argb(); }
    QString toString() const;

private:
    struct Packed {};
    VnlColor(Packed, uint32_t argb)
        : argb_(argb)
    {
    }
    static uint32_t pack(int red, int green, int blue, int alpha);

    uint32_t argb_;
};

} // namespace varnel
