#pragma once

#include "style/Style.h"
#include "style/StyleValuesSet.h"

#include <array>
#include <memory>

namespace varnel {

// The graphic style of a part and of a page: how its area is filled and its
// outline drawn. A book holds two more, the level above its parts and the level
// above its pages. There is no null style: the all-marker style is the ordinary
// predefined inheritGraphStyle. Colours compare by their "#RRGGBB" text, so
// alpha plays no part in equality (an equal request keeps the first style's
// alpha).
class GraphStyle final : public Style {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit GraphStyle(Token) {}
    GraphStyle(Token, OptColor fillColor, OptColor lineColor, double lineThickness, double opacity);

    static std::shared_ptr<GraphStyle> newGraphStyle(const OptColor& fillColor, const OptColor& lineColor,
                                                     double lineThickness, double opacity);

    // --- predefined, made on first use in this order and held for the process ---
    // Every property inherits: new rectangles, ellipses, paths, cells and pages.
    static const std::shared_ptr<GraphStyle>& inheritGraphStyle();
    // The frame a book view draws around each page.
    static const std::shared_ptr<GraphStyle>& pageFrameGraphStyle();
    // Clip rectangles and paths from the reader; pictures pasted from other programs.
    static const std::shared_ptr<GraphStyle>& clipGraphStyle();
    // Both graphic styles of a new book.
    static const std::shared_ptr<GraphStyle>& newBookGraphStyle();

    const OptColor& fillColor() const { return fillColor_; }
    const OptColor& lineColor() const { return lineColor_; }
    // Of the fill: 1.0 opaque; painting takes trunc(opacity x 255) as the alpha.
    double opacity() const { return opacity_; }
    // An outline is drawn only above 0.0.
    double lineThickness() const { return lineThickness_; }

    // --- value sets: one fresh value each, Undefined for the marker ---
    StyleValuesSet fillColorSet() const;
    StyleValuesSet lineColorSet() const;
    StyleValuesSet opacitySet() const;
    StyleValuesSet lineThicknessSet() const;

    // The registered equal style, or this one registered.
    std::shared_ptr<Style> getExistingStyle() override;

    bool equals(const GraphStyle& other) const;
    int32_t hashCode() const;

    // The number text form and "pt" ("2.0pt", "0.25pt").
    static QString lineThicknessToSVG(double lineThickness);

    QString shortName() const override { return QStringLiteral("GraphStyle"); }
    QString toString() const override;
    using VnlObj::toString;
    // Blank and unregistered: no colours, both numbers 0.0.
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<GraphStyle>(Token{}); }

private:
    struct Statics;
    static const Statics& statics();

    OptColor fillColor_;
    OptColor lineColor_;
    double lineThickness_ = 0.0;
    double opacity_ = 0.0;
};

// A colour with an opacity. No element holds one; the kind exists with its
// registry and four predefined styles.
class FillStyle final : public Style {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit FillStyle(Token) {}
    FillStyle(Token, OptColor fillColor, double fillOpacity);

    static std::shared_ptr<FillStyle> newFillStyle(const OptColor& fillColor, double fillOpacity);
    // (opaque white, 0.0), (#FAEBD7, 1.0), (none, -55.0), (opaque white, 1.0).
    static const std::array<std::shared_ptr<FillStyle>, 4>& predefinedFillStyles();

    const OptColor& fillColor() const { return fillColor_; }
    double fillOpacity() const { return fillOpacity_; }

    std::shared_ptr<Style> getExistingStyle() override;

    bool equals(const FillStyle& other) const;
    int32_t hashCode() const;

    QString shortName() const override { return QStringLiteral("FillStyle"); }
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FillStyle>(Token{}); }

private:
    OptColor fillColor_;
    double fillOpacity_ = 0.0;
};

} // namespace varnel
