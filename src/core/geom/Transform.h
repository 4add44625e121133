#pragma once

#include "base/VnlObj.h"

#include <memory>

namespace varnel {

// The scale factors of one view, handed down the element tree beside the matrix stack when
// painting, hit testing and searching. Each book view's adapter owns one (a copy of viewTran);
// the presets are shared and never change. The fields are read and written directly.
class Transform final : public CoreComponent {
public:
    double dpp = 0.0;       // display dots per point; the display scale of a view is zoom · dpp
    double reduction = 0.0; // factor on the font sizes of text drawn for the display and the exports
    double affine = 0.0;    // a stored factor, copied and printed
    double zoom = 0.0;      // 1 for 100 percent
    double minThicknessDisp = 0.1; // display line widths below it are not drawn
    double deviceScale = 0.0;      // the drawing layer's factor on display coordinates and widths
    double spareFactor = 0.0;      // a stored factor, copied with the others

    Transform(double dpp, double reduction, double affine, double zoom, double minThicknessDisp, double deviceScale,
              double spareFactor);
    // A new transform from a preset: minThicknessDisp 0.1, every other field from the preset.
    static std::shared_ptr<Transform> copyOf(const Transform& preset);

    // Measuring text tokens and searching in form coordinates.
    static const Transform& formTran();
    // The initial transform of every book view's adapter.
    static const Transform& viewTran();

    QString shortName() const override { return QStringLiteral("Transform"); }
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;

    struct Blank {};
    explicit Transform(Blank)
        : minThicknessDisp(0.0)
    {
    }
};

} // namespace varnel
