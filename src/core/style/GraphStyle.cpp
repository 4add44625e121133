/*
 * Shares graphic styles and fill styles, each kind through a registry of its own, so that equal
 * requests get one registered instance. Every factory and getExistingStyle call first makes the
 * predefined styles of its kind, then interns the requested one. Because colours are equal when
 * their text is, whichever style registers first decides the alpha that later equal requests
 * receive. The value sets turn the inherit markers into Undefined for code that works on
 * properties.
 */
#include "style/GraphStyle.h"

#include "base/NumberText.h"
#include "base/Numeric.h"
#include "style/StyleRegistry.h"
#include "style/TextStyle.h"

namespace varnel {

namespace {

// Functions, not globals: predefined styles may be first used during static
// initialisation elsewhere.
VnlColor opaqueWhite()
{
    return VnlColor::fromArgb(0xFFFFFFFFu);
}

VnlColor opaqueBlack()
{
    return VnlColor::fromArgb(0xFF000000u);
}

StyleValuesSet colorSet(const OptColor& color)
{
    if (!color)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(std::make_shared<ObjectType>(*color));
}

// The marker is matched exactly, so only the precise marker value counts as inherited. Each
// property must pass its own marker from Inherit.
StyleValuesSet numberSet(double value, double marker)
{
    if (value == marker)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(Double::make(value));
}

} // namespace

// --- GraphStyle ---

namespace {

StyleRegistry<GraphStyle>& graphRegistry()
{
    static StyleRegistry<GraphStyle> registry;
    return registry;
}

} // namespace

// Filled by position in statics(), so the order of these members must match the order of the make
// calls there.
struct GraphStyle::Statics {
    std::shared_ptr<GraphStyle> inherit;
    std::shared_ptr<GraphStyle> pageFrame;
    std::shared_ptr<GraphStyle> clip;
    std::shared_ptr<GraphStyle> newBook;
};

const GraphStyle::Statics& GraphStyle::statics()
{
    graphRegistry(); // the registry is made first
    // Interning here as well makes the predefined styles the registered instances for their
    // values: newGraphStyle with white, black, 2.0 and 1.0 answers newBook itself.
    const auto make = [](OptColor fill, OptColor line, double thickness, double opacity) {
        return graphRegistry().intern(std::make_shared<GraphStyle>(Token{}, fill, line, thickness, opacity));
    };
    // Braced initialisers run left to right, which fixes the order of registration. With
    // painting's trunc(opacity x 255), the page frame's fill has alpha 0 and only its 1.0 outline
    // shows; clip has neither a visible fill nor an outline; newBook has alpha 255 and a 2.0
    // outline.
    static const Statics values{
        make(std::nullopt, std::nullopt, Inherit::lineThickness, Inherit::opacity),
        make(opaqueWhite(), opaqueBlack(), 1.0, 0.0),
        make(opaqueWhite(), opaqueBlack(), 0.0, 0.0),
        make(opaqueWhite(), opaqueBlack(), 2.0, 1.0),
    };
    return values;
}

GraphStyle::GraphStyle(Token, OptColor fillColor, OptColor lineColor, double lineThickness, double opacity)
    : fillColor_(fillColor)
    , lineColor_(lineColor)
    , lineThickness_(lineThickness)
    , opacity_(opacity)
{
}

std::shared_ptr<GraphStyle> GraphStyle::newGraphStyle(const OptColor& fillColor, const OptColor& lineColor,
                                                      double lineThickness, double opacity)
{
    // Must come before the lookup. If a half-transparent white with otherwise equal values were
    // registered first, the predefined style would resolve to it and lose its opaque colours.
    statics();
    return graphRegistry().intern(std::make_shared<GraphStyle>(Token{}, fillColor, lineColor, lineThickness, opacity));
}

const std::shared_ptr<GraphStyle>& GraphStyle::inheritGraphStyle()
{
    return statics().inherit;
}

const std::shared_ptr<GraphStyle>& GraphStyle::pageFrameGraphStyle()
{
    return statics().pageFrame;
}

const std::shared_ptr<GraphStyle>& GraphStyle::clipGraphStyle()
{
    return statics().clip;
}

const std::shared_ptr<GraphStyle>& GraphStyle::newBookGraphStyle()
{
    return statics().newBook;
}

StyleValuesSet GraphStyle::fillColorSet() const
{
    return colorSet(fillColor_);
}

StyleValuesSet GraphStyle::lineColorSet() const
{
    return colorSet(lineColor_);
}

StyleValuesSet GraphStyle::opacitySet() const
{
    return numberSet(opacity_, Inherit::opacity);
}

StyleValuesSet GraphStyle::lineThicknessSet() const
{
    return numberSet(lineThickness_, Inherit::lineThickness);
}

// Call only on a style owned by a shared_ptr, as shared_from_this throws otherwise. The result may
// be another object than this one, so the caller has to keep the returned pointer.
std::shared_ptr<Style> GraphStyle::getExistingStyle()
{
    statics();
    return graphRegistry().intern(std::static_pointer_cast<GraphStyle>(shared_from_this()));
}

// The numbers are compared exactly, with no tolerance: thicknesses 1.0 and 1.001 are two styles.
bool GraphStyle::equals(const GraphStyle& other) const
{
    return lineThickness_ == other.lineThickness_ && opacity_ == other.opacity_
        && colorToVNL(fillColor_) == colorToVNL(other.fillColor_)
        && colorToVNL(lineColor_) == colorToVNL(other.lineColor_);
}

// Colours are hashed by the same text that equals compares, so colours differing only in alpha
// hash alike, as equal styles must.
int32_t GraphStyle::hashCode() const
{
    uint32_t h = 17;
    h = 31u * h + uint32_t(stringHash(colorToVNL(fillColor_)));
    // The two numbers enter as integers, so styles that differ only in a fraction can share a
    // hash; equals then tells them apart.
    h = 31u * h + uint32_t(saturatingToInt(opacity_));
    h = 31u * h + uint32_t(saturatingToInt(lineThickness_));
    h = 31u * h + uint32_t(stringHash(colorToVNL(lineColor_)));
    return int32_t(h);
}

// Shares the font size formatter, so a change to that text form changes outline thicknesses too.
QString GraphStyle::lineThicknessToSVG(double lineThickness)
{
    return TextStyle::fontSizeToVNL(lineThickness);
}

QString GraphStyle::toString() const
{
    return QStringLiteral("thickness %1, opacity %2, line %3, fill %4")
        .arg(NumberText::shortest(lineThickness_), NumberText::shortest(opacity_), colorToVNL(lineColor_),
             colorToVNL(fillColor_));
}

// --- FillStyle ---

namespace {

StyleRegistry<FillStyle>& fillRegistry()
{
    static StyleRegistry<FillStyle> registry;
    return registry;
}

} // namespace

FillStyle::FillStyle(Token, OptColor fillColor, double fillOpacity)
    : fillColor_(fillColor)
    , fillOpacity_(fillOpacity)
{
}

const std::array<std::shared_ptr<FillStyle>, 4>& FillStyle::predefinedFillStyles()
{
    fillRegistry(); // the registry is made first
    const auto make = [](OptColor color, double opacity) {
        return fillRegistry().intern(std::make_shared<FillStyle>(Token{}, color, opacity));
    };
    // Callers reach these by index, so the order is part of the interface: index 2 is the style
    // that inherits both properties.
    static const std::array<std::shared_ptr<FillStyle>, 4> styles{
        make(opaqueWhite(), 0.0),
        make(VnlColor::decode(QStringLiteral("#FAEBD7")), 1.0),
        make(std::nullopt, Inherit::opacity),
        make(opaqueWhite(), 1.0),
    };
    return styles;
}

std::shared_ptr<FillStyle> FillStyle::newFillStyle(const OptColor& fillColor, double fillOpacity)
{
    // The predefined styles go in first, for the same reason as in newGraphStyle: a translucent
    // white registered earlier would take the place of the opaque one.
    predefinedFillStyles();
    return fillRegistry().intern(std::make_shared<FillStyle>(Token{}, fillColor, fillOpacity));
}

std::shared_ptr<Style> FillStyle::getExistingStyle()
{
    predefinedFillStyles();
    return fillRegistry().intern(std::static_pointer_cast<FillStyle>(shared_from_this()));
}

bool FillStyle::equals(const FillStyle& other) const
{
    return fillOpacity_ == other.fillOpacity_ && colorToVNL(fillColor_) == colorToVNL(other.fillColor_);
}

// The opacity is hashed as a full double here, so fractional opacities such as 0.25 and 0.5 are
// not reduced to integers first. The sum is unsigned so that it may wrap.
int32_t FillStyle::hashCode() const
{
    const uint32_t inner = 17u * 31u + uint32_t(doubleHash(fillOpacity_));
    return int32_t(31u * inner + uint32_t(stringHash(colorToVNL(fillColor_))));
}

QString FillStyle::toString() const
{
    return QStringLiteral("opacity %1, color %2").arg(NumberText::shortest(fillOpacity_), colorToVNL(fillColor_));
}

} // namespace varnel
