#pragma once

#include "style/Style.h"
#include "style/StyleValuesSet.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class FragmentStyle;

// The character properties of text (font name, colour, size, word space,
// character space, underline), the abstract base of the three text kinds:
// FragmentStyle (a run of characters), ParagStyle and CellStyle. Each property
// may hold its inherit marker (Inherit::fontName and so on).
class TextStyle : public Style {
public:
    static constexpr int32_t underlined = 78;
    static constexpr int32_t notUnderlined = 79;

    const QString& fontName() const { return fontName_; }
    const OptColor& fontColor() const { return fontColor_; }
    double fontSize() const { return fontSize_; }
    double wordSpace() const { return wordSpace_; }
    double charSpace() const { return charSpace_; }
    int32_t fontUnderlined() const { return fontUnderlined_; }

    // --- derive: the interned style of the receiver's kind with one value
    // replaced; nothing is checked or clamped, and a marker makes the property
    // inherit again ---
    // Only cell styles have a vertical alignment: the others answer none.
    virtual std::shared_ptr<TextStyle> deriveAlignmentVert(int32_t) const { return nullptr; }
    virtual std::shared_ptr<TextStyle> deriveCharSpace(double charSpace) const = 0;
    virtual std::shared_ptr<TextStyle> deriveFontColor(const OptColor& fontColor) const = 0;
    virtual std::shared_ptr<TextStyle> deriveFontName(const QString& fontName) const = 0;
    virtual std::shared_ptr<TextStyle> deriveFontSize(double fontSize) const = 0;
    virtual std::shared_ptr<TextStyle> deriveWordSpace(double wordSpace) const = 0;
    virtual bool isNull() const = 0;

    // --- value sets: one value each, Undefined for the marker ---
    StyleValuesSet fontNameSet() const;
    StyleValuesSet fontColorSet() const;
    StyleValuesSet fontSizeSet() const;
    StyleValuesSet wordSpaceSet() const;
    StyleValuesSet charSpaceSet() const;

    // The text-level equality and hash. Colours compare by their packed value,
    // alpha included, while the hash takes the colour's text without alpha.
    bool textEquals(const TextStyle& other) const;
    int32_t textHash() const;

    // --- text forms in the document file ---
    // The shortest round-trip number text followed by "pt" ("12.0pt",
    // "1.2345678E7pt"); the four are one form.
    static QString fontSizeToVNL(double size);
    static QString wordSpaceToVNL(double space) { return fontSizeToVNL(space); }
    static QString charSpaceToVNL(double space) { return fontSizeToVNL(space); }
    static QString lineSpaceToVNL(double space) { return fontSizeToVNL(space); }
    // The number before the last "pt", else before the last "cm" (converted to
    // points), else -1.0 (the font-size marker); units are case-sensitive and
    // text after the unit is ignored. nullopt when the number part is none.
    static std::optional<double> parseSize(const QString& text);
    // Reads the underline word: no text 77 (inherit), "solid" 78, any other 79.
    static int32_t fontUnderlinedToVNL(const std::optional<QString>& text);
    // Writes an underline code that is not the marker: "solid" for 78, else "normal".
    static QString underlineToVNL(int32_t code);

    // "name, size 12.0, underlined 79, color #000000, OID n".
    QString toString() const override;
    using VnlObj::toString;

protected:
    TextStyle() = default; // the blank object of a clone
    TextStyle(QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
              int32_t fontUnderlined);

private:
    QString fontName_;
    OptColor fontColor_;
    double fontSize_ = 0.0;
    double wordSpace_ = 0.0;
    double charSpace_ = 0.0;
    int32_t fontUnderlined_ = 0;
};

// The style of a run of characters: the own style of a character token and of
// a span in the document file. Its null style (every property at its marker) is
// held by the class and is not registered: the factory answers a registered
// equal instance instead, and getExistingStyle exchanges that for the null style.
class FragmentStyle final : public TextStyle {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit FragmentStyle(Token) {}
    FragmentStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
                  int32_t fontUnderlined);

    // The font name "X" stands for an unset name.
    static std::shared_ptr<FragmentStyle> newFragmentStyle(const QString& fontName, const OptColor& fontColor,
                                                           double fontSize, double wordSpace, double charSpace,
                                                           int32_t fontUnderlined);
    static const std::shared_ptr<FragmentStyle>& nullFragmentStyle();

    std::shared_ptr<TextStyle> deriveCharSpace(double charSpace) const override;
    std::shared_ptr<TextStyle> deriveFontColor(const OptColor& fontColor) const override;
    std::shared_ptr<TextStyle> deriveFontName(const QString& fontName) const override;
    std::shared_ptr<TextStyle> deriveFontSize(double fontSize) const override;
    std::shared_ptr<TextStyle> deriveWordSpace(double wordSpace) const override;
    // True when all six properties hold their markers.
    bool isNull() const override;
    std::shared_ptr<Style> getExistingStyle() override;

    // The registry's key: the text-level equality, with any text style.
    bool equals(const TextStyle& other) const { return textEquals(other); }
    int32_t hashCode() const { return textHash(); }

    QString shortName() const override { return QStringLiteral("FragmentStyle"); }
    // A blank, unregistered object: styles are shared, not copied.
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FragmentStyle>(Token{}); }
};

} // namespace varnel
