#pragma once

#include "doc/Block.h"
#include "draw/AbsGraphicContext.h"
#include "geom/FrameBoundary.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"
#include "ui/AbsAppBookPanel.h"

#include <QStringList>

#include <memory>

namespace varnel::testing {

// A book panel that records the rectangles it is asked to repaint and answers a display
// transform of its own (dpp 1, zoom 1 unless changed).
class StandInPanel final : public AbsAppBookPanel {
public:
    using AbsAppBookPanel::repaint;
    void repaint(const RectDouble& rect) override { repainted.append(rect.rectString()); }
    void paintCanvas_FX() override {}
    AbsAppMainWindow* win() const override { return nullptr; }
    const DesignAids& designAids() const override { return aids; }
    const Transform* tranDisp() const override { return tran.get(); }

    QString shortName() const override { return QStringLiteral("StandInPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    DesignAids aids;
    std::shared_ptr<Transform> tran = std::make_shared<Transform>(1.0, 1.0, 1.0, 1.0, 0.1, 1.0, 1.0);
    QStringList repainted;
};

// A block standing in for the kinds later subsystems build (adapter, page, parts, cells): each
// trait is a field. A rotated one turns about its middle like a part, on the stack (three levels)
// and for drawing (rotationMatrix in device coordinates). paintSelf fills the area it is given in
// its own colour, so a recording context shows who drew where and under which transform.
class StandInBlock : public BlockForm {
public:
    static std::shared_ptr<StandInBlock> make(const QString& name, double x, double y, double x2, double y2)
    {
        auto b = std::make_shared<StandInBlock>(name);
        b->boundary(RectBoundary::make(nullptr, x, y, x2, y2));
        b->setChildren(std::make_shared<ManyComposite>());
        return b;
    }
    // The same with a frame line of thickness around the rectangle.
    static std::shared_ptr<StandInBlock> framed(
        const QString& name, double x, double y, double x2, double y2, double thickness)
    {
        auto b = make(name, x, y, x2, y2);
        b->thickness = thickness;
        b->boundary(FrameBoundary::make(nullptr, RectBoundary::make(nullptr, x, y, x2, y2)));
        return b;
    }

    explicit StandInBlock(const QString& name)
        : name_(name)
    {
    }

    // Traits.
    bool part = false;
    bool token = false; // isToken
    int level = 99; // depth
    bool page = false; // isPage, and the root of page stacks
    bool clips = false; // clipChild
    bool root = false; // the root of display and form stacks (as the book adapter and views)
    double degrees = 0; // rotation about the middle
    double thickness = 0; // inherited line thickness
    double alpha = 1.0; // opacity
    int32_t argb = 0; // the colour paintSelf fills with
    AbsAppBookPanel* panel = nullptr;

    using BlockForm::repaint;
    bool clipChild() const override { return clips; }
    int depth() const override { return level; }
    bool isToken() const override { return token; }
    bool hasRotation() const override { return degrees != 0; }
    bool isPage() const override { return page; }
    bool isPart() const override { return part; }
    double lineThicknessPartInherited() const override { return thickness; }
    double opacity() const override { return alpha; }
    AbsAppBookPanel* viewRoot() const override { return panel ? panel : BlockForm::viewRoot(); }

    std::unique_ptr<MatrixStack> stackDispYesRotation() override
    {
        return root ? std::make_unique<MatrixStack>() : BlockForm::stackDispYesRotation();
    }
    std::unique_ptr<MatrixStack> stackFormYesRotation() override
    {
        return root ? std::make_unique<MatrixStack>() : BlockForm::stackFormYesRotation();
    }
    std::unique_ptr<MatrixStack> stackPage() override
    {
        return page ? std::make_unique<MatrixStack>() : BlockForm::stackPage();
    }

    void setTransformSelf(MatrixStack& stack) override
    {
        if (!hasRotation())
            return;
        const QString label = name_ + QStringLiteral(" Pre");
        stack.translate(label, xMid(), yMid());
        stack.rotatePre(label, degrees);
        stack.translate(label, -xMid(), -yMid());
    }
    void resetTransformSelf(MatrixStack& stack) override
    {
        if (hasRotation())
            stack.depth -= 3;
    }
    std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext& gc) const override
    {
        if (!hasRotation())
            return Matrix::identity();
        const Matrix& m = gc.stack().cumulative();
        const double k = gc.tran().deviceScale;
        const double X = m.mapX(xMid(), yMid()) * k;
        const double Y = m.mapY(xMid(), yMid()) * k;
        MatrixStack s;
        const QString label = name_ + QStringLiteral(" Pre");
        s.translate(label, X, Y);
        s.rotatePre(label, degrees);
        s.translate(label, -X, -Y);
        return std::make_shared<const Matrix>(s.cumulative().a(), s.cumulative().b(), s.cumulative().c(),
            s.cumulative().d(), s.cumulative().e(), s.cumulative().f());
    }

    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override
    {
        gc.fillRectDisp(damaged, VnlColor::fromArgb(static_cast<uint32_t>(argb)));
    }

    QString shortName() const override { return name_; }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<StandInBlock>(name_); }

private:
    QString name_;
};

} // namespace varnel::testing
