#include "doc/Part.h"

#include "base/Numeric.h"
#include "doc/CoreBook.h"
#include "doc/CompPart.h"
#include "doc/CorePage.h"
#include "doc/PartIdentifier.h"
#include "draw/AbsGraphicContext.h"
#include "geom/Transform.h"
#include "ui/AbsAppBookPanel.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The colour of the design aids around a single part: a light red, half transparent.
const VnlColor& designAidColor()
{
    static const VnlColor color(255, 190, 190, 128);
    return color;
}

} // namespace

void Part::setUUID()
{
    identifier_ = newPartIdentifier(idPrefix());
}

int Part::compareTo(const CoreComponent& other) const
{
    const auto* part = dynamic_cast<const Part*>(&other);
    return part ? clampedDifference(zOrder_, part->zOrder_) : 0;
}

void Part::addToPage(CorePage& page)
{
    if (auto self = std::dynamic_pointer_cast<DocComposite>(weak_from_this().lock()))
        page.add(std::move(self));
}

// --- graph style ---

StyleValuesSet Part::fillColorPartSet() const
{
    return graphStyle_ ? graphStyle_->fillColorSet() : StyleValuesSet();
}

StyleValuesSet Part::lineColorPartSet() const
{
    return graphStyle_ ? graphStyle_->lineColorSet() : StyleValuesSet();
}

StyleValuesSet Part::lineThicknessPartSet() const
{
    return graphStyle_ ? graphStyle_->lineThicknessSet() : StyleValuesSet();
}

StyleValuesSet Part::opacityPartSet() const
{
    return graphStyle_ ? graphStyle_->opacitySet() : StyleValuesSet();
}

const GraphStyle* Part::bookPartStyle() const
{
    const CoreBook* b = book();
    return b ? b->graphStyle().get() : nullptr;
}

std::optional<VnlColor> Part::fillColorPartInherited() const
{
    if (graphStyle_ && graphStyle_->fillColor())
        return graphStyle_->fillColor();
    const GraphStyle* inherited = bookPartStyle();
    return inherited ? inherited->fillColor() : std::nullopt;
}

OptColor Part::lineColorPartInherited() const
{
    if (graphStyle_ && graphStyle_->lineColor())
        return graphStyle_->lineColor();
    const GraphStyle* inherited = bookPartStyle();
    return inherited ? inherited->lineColor() : std::nullopt;
}

double Part::lineThicknessPartInherited() const
{
    const double own = graphStyle_ ? graphStyle_->lineThickness() : Inherit::lineThickness;
    if (own != Inherit::lineThickness)
        return own;
    const GraphStyle* inherited = bookPartStyle();
    return inherited ? inherited->lineThickness() : own;
}

double Part::opacityPartInherited() const
{
    const double own = graphStyle_ ? graphStyle_->opacity() : Inherit::opacity;
    if (own != Inherit::opacity)
        return own;
    const GraphStyle* inherited = bookPartStyle();
    return inherited ? inherited->opacity() : own;
}

VnlColor Part::fillColorAlpha() const
{
    const VnlColor fill = fillColorPartInherited().value_or(VnlColor(0, 0, 0, 0));
    // An opacity outside 0..1 (or not a number) must not leave the channel range.
    const int alpha = std::clamp(saturatingToInt(opacityPartInherited() * 255.0), 0, 255);
    return VnlColor(fill.red(), fill.green(), fill.blue(), alpha);
}

double Part::fillOpacity() const
{
    const double opacity = opacityPartInherited();
    if (!fillColorPartInherited() || !(opacity > 0.0))
        return 0.0;
    return std::min(opacity, 1.0);
}

// --- tree ---

bool Part::isPart() const
{
    const auto* p = dynamic_cast<const DocElement*>(parent());
    if (!p)
        return false;
    if (p->isPage())
        return true;
    const auto* holder = dynamic_cast<const CompPart*>(p);
    return holder && holder->membersArePageParts();
}

void Part::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    const CorePage* on = page();
    if (!on || on->placeholder())
        return;
    BlockForm::paint(gc, damaged);
}

void Part::postSerialize()
{
    BlockForm::postSerialize();
    setUUID();
    if (graphStyle_)
        graphStyle_ = existingStyleOf(*graphStyle_);
}

void Part::setCloneValues(const CoreComponent& source)
{
    BlockForm::setCloneValues(source);
    const auto* other = dynamic_cast<const Part*>(&source);
    if (!other)
        return;
    zOrder_ = other->zOrder_;
    rotation_ = other->rotation_;
    graphStyle_ = other->graphStyle_;
}

// --- rotation ---

namespace {

struct Middle {
    double x, y;
};

// The rectangle's middle from one rectangle: a group's boundary computes it anew for every edge.
Middle middleOf(const Boundary& b)
{
    const auto r = b.rect();
    return { (r->x() + r->x2()) / 2, (r->y() + r->y2()) / 2 };
}

} // namespace

void Part::setTransformSelf(MatrixStack& stack)
{
    if (!hasRotation())
        return;
    const QString label = shortName() + QStringLiteral(" Pre");
    const auto [xm, ym] = middleOf(*boundary());
    stack.translate(label, xm, ym);
    stack.rotatePre(label, rotation_);
    stack.translate(label, -xm, -ym);
}

void Part::resetTransformSelf(MatrixStack& stack)
{
    if (hasRotation())
        stack.depth -= 3;
}

std::shared_ptr<const Matrix> Part::rotationMatrix(AbsGraphicContext& gc) const
{
    if (!hasRotation())
        return Matrix::identity();
    const auto [xm, ym] = middleOf(*boundary());
    const Matrix& m = gc.stack().cumulative();
    const double k = gc.tran().deviceScale;
    const double X = (m.a() * xm + m.c() * ym + m.e()) * k;
    const double Y = (m.b() * xm + m.d() * ym + m.f()) * k;
    const QString label = shortName() + QStringLiteral(" Pre");
    MatrixStack s;
    s.translate(label, X, Y);
    s.rotatePre(label, rotation_);
    s.translate(label, -X, -Y);
    return Matrix::make(label, s.cumulative().a(), s.cumulative().b(), s.cumulative().c(), s.cumulative().d(),
                        s.cumulative().e(), s.cumulative().f());
}

// --- geometry from display coordinates ---

void Part::writeEdges(const RectDouble& r)
{
    const double x = nanMin(r.x(), r.x2());
    const double y = nanMin(r.y(), r.y2());
    const double x2 = nanMax(r.x(), r.x2());
    const double y2 = nanMax(r.y(), r.y2());
    Boundary& b = *boundary();
    // A difference that is not a number compares false and writes nothing.
    if (std::abs(b.x() - x) > 1e-11)
        b.x(x);
    if (std::abs(b.y() - y) > 1e-11)
        b.y(y);
    if (std::abs(b.x2() - x2) > 1e-11)
        b.x2(x2);
    if (std::abs(b.y2() - y2) > 1e-11)
        b.y2(y2);
}

void Part::setBoundaryDispNoRotation(const RectDouble& rect, bool)
{
    const auto s = stackDispNoRotation();
    if (!s)
        return;
    writeEdges(*s->recti(rect));
}

void Part::setBoundaryDispNoRepage(const RectDouble& rect)
{
    auto s = stackDispYesRotation();
    if (!s)
        return;
    resetTransformSelf(*s);
    const double cx = (rect.x() + rect.x2()) / 2.0;
    const double cy = (rect.y() + rect.y2()) / 2.0;
    const Matrix& inv = s->inverse();
    const double X = inv.a() * cx + inv.c() * cy + inv.e();
    const double Y = inv.b() * cx + inv.d() * cy + inv.f();
    const QString label = shortName();
    s->translate(label, X, Y);
    s->rotatePre(label, rotation_);
    s->translate(label, -X, -Y);
    writeEdges(*s->recti(rect));
}

void Part::scaleBoundryDispPreserveAspect(const PointDouble& oldOrigin, const PointDouble& newOrigin, double sx,
                                          double sy, bool flag)
{
    const auto r = rectMidderDispNoRotation();
    if (!r)
        return;
    const RectDouble scaled((r->x() - oldOrigin.x()) * sx + newOrigin.x(), (r->y() - oldOrigin.y()) * sy + newOrigin.y(),
                            (r->x2() - oldOrigin.x()) * sx + newOrigin.x(),
                            (r->y2() - oldOrigin.y()) * sy + newOrigin.y());
    setBoundaryDispNoRotation(scaled, flag);
}

void Part::adjustToPage(const Block& other)
{
    Boundary& b = *boundary();
    const Boundary& o = *other.boundary();
    b.x(b.x() - o.x());
    b.y(b.y() - o.y());
    b.x2(b.x2() - o.x());
    b.y2(b.y2() - o.y());
}

// --- single parts ---

namespace {

// Display units around a part's outer rectangle within which the full paint may still find
// something to draw (it grows the rectangle by one while outlines are shown).
constexpr double cullMargin = 2.0;

} // namespace

bool SinglePart::outsideDamaged(AbsGraphicContext& gc, const RectDouble& damaged) const
{
    // Aids are drawn even for a part outside the area (guides run across the page), and a
    // rotated part's box is found only through its rotation: both take the full path.
    if (hasRotation() || (gc.isDisplayMode() && (gc.partGuidline() || gc.outline())))
        return false;
    const auto outer = boundary()->rectOuterNormDispStacked(gc.tran(), gc.stack());
    // Comparisons with NaN are false, so a part whose box is not a number is not passed over here.
    return outer->x2() + cullMargin <= damaged.x() || outer->x() - cullMargin >= damaged.x2()
        || outer->y2() + cullMargin <= damaged.y() || outer->y() - cullMargin >= damaged.y2();
}

void SinglePart::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // Most parts of a busy page lie outside a small repaint: they are passed over before the
    // walks up to the page and the view. Everything they would draw falls outside the clip.
    if (outsideDamaged(gc, damaged))
        return;
    // A part off any page, or on a placeholder page, paints nothing: no aids around it either.
    const CorePage* on = page();
    if (!on || on->placeholder())
        return;
    Part::paint(gc, damaged);
    if (!gc.isDisplayMode())
        return;
    const auto r = boundary()->rect();
    if (gc.partGuidline()) {
        const double u = gc.stack().tranDispToForm(1.0);
        const auto outer = r->rectOuterNormForm(gc.tran(), gc.stack(), u);
        const auto inner = r->rectInnerNormForm(gc.tran(), gc.stack(), u);
        gc.drawGuides(1.0, *outer, *inner, designAidColor());
    } else if (gc.outline()) {
        gc.drawRectFrameDisp(1.0, *gc.stack().rect(*r), designAidColor());
    }
}

void SinglePart::repaint()
{
    AbsAppBookPanel* root = viewRoot();
    if (!root)
        return;
    const Transform* tran = tranDisp();
    const auto stack = stackDispYesRotation();
    if (!tran || !stack)
        return;
    const auto outer = boundary()->rectOuterNormDispYesRotation(*tran, *stack);
    const DesignAids& aids = root->designAids();
    if (aids.outline) {
        Block::repaint(RectDouble(outer->x() - 1.0, outer->y() - 1.0, outer->x2() + 1.0, outer->y2() + 1.0));
    } else if (aids.partGuidline || aids.chainLinks) {
        root->repaint(root);
    } else {
        Block::repaint(*outer);
    }
}

} // namespace varnel
