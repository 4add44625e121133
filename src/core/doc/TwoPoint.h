#pragma once

#include "doc/Part.h"

#include <memory>

namespace varnel {

class FrameBoundary;

// The shapes given by two opposite corners: a frame boundary (factor 0.5) over a rectangle
// boundary, both owned by the part, whose corners (x, y) and (x2, y2) are the shape's two points
// in page coordinates. Styled only by the part's graph style; no children.
class TwoPoint : public SinglePart {
public:
    // A frame over a zero rectangle; graph style and identifier unset.
    TwoPoint();

    // The part's frame boundary; none when a reader installed another kind.
    FrameBoundary* frame() const;

protected:
    // The frame over a rectangle with these corners, the null graph style, a new identifier.
    void makeNew(double x, double y, double x2, double y2);
};

// A rectangle: filled, then framed.
class RectPart final : public TwoPoint {
public:
    static std::shared_ptr<RectPart> brandNew(double x, double y, double x2, double y2);

    QString shortName() const override { return QStringLiteral("Rect"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<RectPart>(); }
    // The fill when the inherited opacity is above 0, the frame when the line thickness is.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("rect"); }
};

// The ellipse inscribed in the rectangle; the context decides what to fill and stroke.
class EllipsePart final : public TwoPoint {
public:
    static std::shared_ptr<EllipsePart> brandNew(double x, double y, double x2, double y2);

    QString shortName() const override { return QStringLiteral("Ellipse"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<EllipsePart>(); }
    // One printEllipse call.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("ellipse"); }
};

// A straight line from (x, y) to (x2, y2). Made by the readers and by cloning only: the line tool
// makes paths.
class LinePart final : public TwoPoint {
public:
    QString shortName() const override { return QStringLiteral("Line"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<LinePart>(); }
    // The line in the inherited line colour at the display thickness, as the exports draw it.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("line"); }
};

} // namespace varnel
