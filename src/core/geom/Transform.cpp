/*
 * Builds, copies and prints the set of scale factors. The two presets are created on first use and
 * handed out as const references, so a caller that needs to change a factor takes its own object
 * from copyOf.
 */
#include "geom/Transform.h"

#include "base/NumberText.h"

namespace varnel {

// All seven parameters are doubles, so swapped arguments still compile; zoom comes fourth, after
// affine.
Transform::Transform(double dots, double fontReduction, double affineFactor, double zoomFactor, double minimumWidth,
                     double device, double spare)
    : dpp(dots)
    , reduction(fontReduction)
    , affine(affineFactor)
    , zoom(zoomFactor)
    , minThicknessDisp(minimumWidth)
    , deviceScale(device)
    , spareFactor(spare)
{
}

std::shared_ptr<Transform> Transform::copyOf(const Transform& preset)
{
    // The minimum width is fixed here, unlike in setCloneValues, which takes it from the source.
    return std::make_shared<Transform>(preset.dpp, preset.reduction, preset.affine, preset.zoom, 0.1,
                                       preset.deviceScale, preset.spareFactor);
}

const Transform& Transform::formTran()
{
    static const auto t = std::make_shared<const Transform>(1.0, 1.0, 50.0, 1.0, 0.1, 1.0, 1.0);
    return *t;
}

const Transform& Transform::viewTran()
{
    // The display scale zoom · dpp starts at 0.75 · 1 = 0.75.
    static const auto t = std::make_shared<const Transform>(1.0, 0.96, 1.0, 0.75, 0.1, 1.0, 1.0);
    return *t;
}

QString Transform::toString() const
{
    return QStringLiteral("dpp = ") + NumberText::shortest(dpp) + QStringLiteral(" reduction = ")
        + NumberText::shortest(reduction) + QStringLiteral(" zoom = ") + NumberText::shortest(zoom)
        + QStringLiteral(" affine = ") + NumberText::shortest(affine);
}

std::shared_ptr<CoreComponent> Transform::newClone() const
{
    // Every factor is zero until setCloneValues fills the object.
    return std::make_shared<Transform>(Blank{});
}

void Transform::setCloneValues(const CoreComponent& source)
{
    CoreComponent::setCloneValues(source);
    const auto& t = static_cast<const Transform&>(source);
    dpp = t.dpp;
    reduction = t.reduction;
    affine = t.affine;
    zoom = t.zoom;
    minThicknessDisp = t.minThicknessDisp;
    deviceScale = t.deviceScale;
    spareFactor = t.spareFactor;
}

} // namespace varnel
