/*
 * Turns the character properties of text into value sets and document-file text, and makes
 * fragment styles that share one object for equal content. The derive methods here pass five
 * current values and one new one to newFragmentStyle, which interns the result in a single
 * registry. The null fragment style is kept outside that registry, so an all-marker style can
 * exist as two objects until getExistingStyle swaps the registered one for the null style. No code
 * here changes a property after construction; the registry depends on that, since it files styles
 * by hash.
 */
#include "style/TextStyle.h"

#include "base/NumberText.h"
#include "base/Numeric.h"
#include "style/StyleRegistry.h"

namespace varnel {

// --- TextStyle ---

TextStyle::TextStyle(QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
                     int32_t fontUnderlined)
    : fontName_(std::move(fontName))
    , fontColor_(fontColor)
    , fontSize_(fontSize)
    , wordSpace_(wordSpace)
    , charSpace_(charSpace)
    , fontUnderlined_(fontUnderlined)
{
}

StyleValuesSet TextStyle::fontNameSet() const
{
    if (fontName_ == Inherit::fontName)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(Text::make(fontName_));
}

StyleValuesSet TextStyle::fontColorSet() const
{
    if (!fontColor_)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(std::make_shared<ObjectType>(*fontColor_));
}

namespace {

// The marker is matched by exact comparison, which works because markers are stored and passed on
// unchanged. A NaN equals no marker and so comes out as a Double.
StyleValuesSet numberSet(double value, double marker)
{
    if (value == marker)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(Double::make(value));
}

} // namespace

StyleValuesSet TextStyle::fontSizeSet() const
{
    return numberSet(fontSize_, Inherit::fontSize);
}

StyleValuesSet TextStyle::wordSpaceSet() const
{
    return numberSet(wordSpace_, Inherit::wordSpace);
}

StyleValuesSet TextStyle::charSpaceSet() const
{
    return numberSet(charSpace_, Inherit::charSpace);
}

bool TextStyle::textEquals(const TextStyle& other) const
{
    // Numbers compare exactly, without tolerance. A NaN in one of them makes the style unequal
    // even to itself, so interning registers a new object each time.
    return fontName_ == other.fontName_ && fontSize_ == other.fontSize_ && wordSpace_ == other.wordSpace_
        && charSpace_ == other.charSpace_ && fontUnderlined_ == other.fontUnderlined_
        && fontColor_ == other.fontColor_;
}

int32_t TextStyle::textHash() const
{
    // Unsigned arithmetic lets the products wrap, where signed overflow would be undefined. Any
    // property used here must also take part in textEquals, or equal styles could land in
    // different buckets. The spaces are scaled by 1000 so that small fractions count: 0.25 enters
    // as 250. Colours that differ only in alpha collide, and textEquals then separates them.
    uint32_t h = 17;
    h = 31u * h + uint32_t(stringHash(fontName_));
    h = 31u * h + uint32_t(saturatingToInt(fontSize_));
    h = 31u * h + uint32_t(stringHash(colorToVNL(fontColor_)));
    h = 31u * h + uint32_t(fontUnderlined_);
    h = 31u * h + uint32_t(saturatingToInt(wordSpace_ * 1000.0));
    h = 31u * h + uint32_t(saturatingToInt(charSpace_ * 1000.0));
    return int32_t(h);
}

QString TextStyle::fontSizeToVNL(double size)
{
    return NumberText::shortest(size) + QStringLiteral("pt");
}

std::optional<double> TextStyle::parseSize(const QString& text)
{
    // "pt" is looked for first, so a text holding both units is cut at its last "pt" and never
    // converted from centimetres.
    const qsizetype pt = text.lastIndexOf(QStringLiteral("pt"));
    if (pt >= 0)
        return parseDouble(text.left(pt));
    const qsizetype cm = text.lastIndexOf(QStringLiteral("cm"));
    if (cm >= 0) {
        const std::optional<double> value = parseDouble(text.left(cm));
        if (!value)
            return std::nullopt;
        // Centimetres go to inches and then to 72 points per inch: "2.54cm" gives just under 72.0,
        // because the factor is rounded.
        return *value * 0.393700787 * 72.0;
    }
    // A bare number such as "12" also ends here, and its value is not used.
    return Inherit::fontSize;
}

int32_t TextStyle::fontUnderlinedToVNL(const std::optional<QString>& text)
{
    if (!text)
        return Inherit::underline;
    return *text == QLatin1String("solid") ? underlined : notUnderlined;
}

QString TextStyle::underlineToVNL(int32_t code)
{
    // The inherit marker would be written as "normal" and read back as 79, so callers must leave
    // the text out for it; an absent text reads as 77.
    return code == underlined ? QStringLiteral("solid") : QStringLiteral("normal");
}

QString TextStyle::toString() const
{
    return QStringLiteral("%1, size %2, underlined %3, color %4, OID %5")
        .arg(fontName_, NumberText::shortest(fontSize_))
        .arg(fontUnderlined_)
        .arg(colorToVNL(fontColor_))
        .arg(oid());
}

// --- FragmentStyle ---

namespace {

StyleRegistry<FragmentStyle>& fragmentRegistry()
{
    static StyleRegistry<FragmentStyle> registry;
    return registry;
}

} // namespace

// The constructor is public so that std::make_shared can reach it, while the private Token type
// keeps outside code from naming the argument it needs.
FragmentStyle::FragmentStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace,
                             double charSpace, int32_t fontUnderlined)
    : TextStyle(std::move(fontName), fontColor, fontSize, wordSpace, charSpace, fontUnderlined)
{
}

const std::shared_ptr<FragmentStyle>& FragmentStyle::nullFragmentStyle()
{
    // Local statics are destroyed in reverse order of construction, so the registry outlives the
    // null style.
    fragmentRegistry(); // the registry is made first
    // Built directly, so it is not registered.
    static const auto style = std::make_shared<FragmentStyle>(Token{}, QString(Inherit::fontName), OptColor(),
                                                              Inherit::fontSize, Inherit::wordSpace,
                                                              Inherit::charSpace, Inherit::underline);
    return style;
}

std::shared_ptr<FragmentStyle> FragmentStyle::newFragmentStyle(const QString& fontName, const OptColor& fontColor,
                                                               double fontSize, double wordSpace, double charSpace,
                                                               int32_t fontUnderlined)
{
    nullFragmentStyle();
    // The candidate draws an id even when an equal style is answered instead.
    return fragmentRegistry().intern(
        std::make_shared<FragmentStyle>(Token{}, fontName, fontColor, fontSize, wordSpace, charSpace, fontUnderlined));
}

std::shared_ptr<TextStyle> FragmentStyle::deriveCharSpace(double charSpace) const
{
    // The parameter hides the getter of the same name. Word and character space are neighbouring
    // doubles, so swapping them would still compile.
    return newFragmentStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace, fontUnderlined());
}

std::shared_ptr<TextStyle> FragmentStyle::deriveFontColor(const OptColor& fontColor) const
{
    return newFragmentStyle(fontName(), fontColor, fontSize(), wordSpace(), charSpace(), fontUnderlined());
}

std::shared_ptr<TextStyle> FragmentStyle::deriveFontName(const QString& fontName) const
{
    return newFragmentStyle(fontName, fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined());
}

std::shared_ptr<TextStyle> FragmentStyle::deriveFontSize(double fontSize) const
{
    // Undoing a change does not lead back to the null object: from the null style, deriving 12.0
    // and then the marker gives a registered all-marker style.
    return newFragmentStyle(fontName(), fontColor(), fontSize, wordSpace(), charSpace(), fontUnderlined());
}

std::shared_ptr<TextStyle> FragmentStyle::deriveWordSpace(double wordSpace) const
{
    return newFragmentStyle(fontName(), fontColor(), fontSize(), wordSpace, charSpace(), fontUnderlined());
}

bool FragmentStyle::isNull() const
{
    // Tests values, not identity, so a registered all-marker style also answers true.
    return fontName() == Inherit::fontName && !fontColor() && fontSize() == Inherit::fontSize
        && fontUnderlined() == Inherit::underline && wordSpace() == Inherit::wordSpace
        && charSpace() == Inherit::charSpace;
}

std::shared_ptr<Style> FragmentStyle::getExistingStyle()
{
    const std::shared_ptr<FragmentStyle>& null = nullFragmentStyle();
    // This test must precede interning, which would otherwise answer or register an all-marker
    // style in place of the null object.
    if (equals(*null))
        return null;
    // The receiver must already be owned by a shared_ptr; it becomes the registered instance
    // itself if no live equal exists.
    return fragmentRegistry().intern(std::static_pointer_cast<FragmentStyle>(shared_from_this()));
}

} // namespace varnel
