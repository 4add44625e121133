/*
 * Builds, paints and writes the shapes held by two corners. Construction lays a frame over a zero
 * rectangle; brandNew then swaps in a real one through makeNew, while a part made by newClone
 * starts from the zero one. Painting asks for the corners and the inherited style values on each
 * call, so nothing is cached here.
 */
#include "doc/TwoPoint.h"

#include "doc/XMLWriterI.h"
#include "draw/AbsGraphicContext.h"
#include "geom/FrameBoundary.h"

namespace varnel {

TwoPoint::TwoPoint()
{
    boundary(FrameBoundary::make(this, RectBoundary::make(this, 0.0, 0.0, 0.0, 0.0)));
}

FrameBoundary* TwoPoint::frame() const
{
    return dynamic_cast<FrameBoundary*>(boundary().get());
}

void TwoPoint::makeNew(double x, double y, double x2, double y2)
{
    boundary(FrameBoundary::make(this, RectBoundary::make(this, x, y, x2, y2)));
    graphStyle(GraphStyle::inheritGraphStyle());
    setUUID();
}

// --- rectangle ---

std::shared_ptr<RectPart> RectPart::brandNew(double x, double y, double x2, double y2)
{
    auto part = std::make_shared<RectPart>();
    part->makeNew(x, y, x2, y2);
    return part;
}

void RectPart::paintSelf(AbsGraphicContext& gc, const RectDouble& damaged)
{
    const auto r = boundary()->rect();
    // The fill goes first so that the frame lies over it; at opacity 0 only the frame can appear.
    if (const double opacity = fillOpacity(); opacity > 0.0)
        gc.fillRectOpacity(*r, fillColorAlpha(), opacity);
    if (lineThicknessPartInherited() > 0.0) {
        gc.setPaintMode();
        const auto colour = lineColorPartInherited();
        // Without a frame boundary or an inherited line colour the outline is left out, but the
        // fill stays.
        if (const FrameBoundary* f = frame(); f && colour)
            f->paintSelf(gc, damaged, *colour);
    }
}

void RectPart::writeVNL(XMLWriterI& writer)
{
    writer.writeRectPart(*this);
    TwoPoint::writeVNL(writer);
}

// --- ellipse ---

std::shared_ptr<EllipsePart> EllipsePart::brandNew(double x, double y, double x2, double y2)
{
    auto part = std::make_shared<EllipsePart>();
    part->makeNew(x, y, x2, y2);
    return part;
}

void EllipsePart::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    const FrameBoundary* f = frame();
    // With no frame boundary the width falls to 0 and the ellipse is still handed to the context.
    const double widthDisp = f ? f->normThicknessDisp(gc.tran(), gc.stack()) : 0.0;
    // A missing line colour becomes VnlColor(0, 0, 0, 255) here, whereas the rectangle and the
    // line then draw no stroke.
    gc.printEllipse(fillOpacity(), *boundary()->rect(), fillColorAlpha(),
                    lineColorPartInherited().value_or(VnlColor(0, 0, 0, 255)), lineThicknessPartInherited(),
                    widthDisp);
}

void EllipsePart::writeVNL(XMLWriterI& writer)
{
    writer.writeEllipse(*this);
    TwoPoint::writeVNL(writer);
}

// --- line ---

void LinePart::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    const FrameBoundary* f = frame();
    const auto colour = lineColorPartInherited();
    if (!f || !colour)
        return;
    const double widthDisp = f->normThicknessDisp(gc.tran(), gc.stack());
    // Corners go over as they are, since their order gives the line its direction.
    if (widthDisp > 0.0)
        gc.drawLine(widthDisp, *boundary()->rect(), *colour);
}

void LinePart::writeVNL(XMLWriterI& writer)
{
    writer.writeLine(*this);
    TwoPoint::writeVNL(writer);
}

} // namespace varnel
