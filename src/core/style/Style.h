#pragma once

#include "base/VnlObj.h"
#include "style/VnlColor.h"

#include <QLatin1String>
#include <QString>

#include <memory>
#include <optional>

namespace varnel {

// A colour property: none is the inherit marker of every colour.
using OptColor = std::optional<VnlColor>;

// The value of each style property that means "unset at this level: take it from
// the level above". Readers of the cascade compare against these exactly; a
// marker is an ordinary value of its type, so a word space of exactly 87.0 cannot
// be stored as a value. Colours are unset by absence. Book and page-size styles
// have no markers.
namespace Inherit {
inline constexpr QLatin1String fontName("X");
inline constexpr double fontSize = -1.0;
inline constexpr double wordSpace = 87.0;
inline constexpr double charSpace = 88.0;
inline constexpr int32_t underline = 77;
inline constexpr int32_t alignmentHorz = 85;
inline constexpr double lineSpace = -999.0;
inline constexpr int32_t alignmentVert = 14;
inline constexpr double opacity = -55.0;
inline constexpr double lineThickness = -88.0;
} // namespace Inherit

// Base of every style kind. A style is an immutable value shared by reference:
// its values never change after its factory returns, and a change of one
// property is another style from the kind's factory. Each instantiable kind
// interns through its own registry (StyleRegistry), so equal styles are one
// object and holders compare them by pointer; clones are blank, unregistered
// objects and are never compared by pointer.
//
// Which styles a document file has already defined is the writer's own state,
// kept by the writer, not in the shared styles.
class Style : public CoreComponent {
public:
    // The registered instance equal to this one (registering this one when the
    // kind says so), used to exchange copies from a clipboard transfer for the
    // shared instances; none for kinds that are not exchanged.
    virtual std::shared_ptr<Style> getExistingStyle() = 0;

    // --- text forms shared by every kind ---

    // No text gives none. Otherwise the integer notations of VnlColor::decode;
    // the top eight bits are forced to one (alpha 255) and no range test
    // applies. The outer nullopt is the failure: not a number, or not 32 bits.
    static std::optional<OptColor> colorFromVNL(const std::optional<QString>& text);
    // "#RRGGBB" in upper case without alpha; "null" for none.
    static QString colorToVNL(const OptColor& color);
    // The text without its blanks at both ends as a decimal number ("NaN" and
    // "Infinity" too); nullopt when it is none.
    static std::optional<double> parseDouble(const QString& text);

protected:
    Style() = default;
};

// Typed result of getExistingStyle for callers that know the kind.
template <class T>
std::shared_ptr<T> existingStyleOf(T& style)
{
    return std::static_pointer_cast<T>(style.getExistingStyle());
}

// The style of no properties: the graphic style of groups, radio groups and the
// transient group of a multi-part selection, which have no style of their own.
// One instance exists, made on first use.
class NullStyle final : public Style {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit NullStyle(Token) {}
    static const std::shared_ptr<NullStyle>& instance();

    std::shared_ptr<Style> getExistingStyle() override { return instance(); }
    QString shortName() const override { return QStringLiteral("NullStyle"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

} // namespace varnel
