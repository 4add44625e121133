#include "doc/CheckBox.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "doc/CorePackage.h"
#include "doc/XMLWriterI.h"
#include "draw/AbsGraphicContext.h"
#include "expr/Expressions.h"
#include "expr/Value.h"
#include "geom/FrameBoundary.h"

namespace varnel {

CheckBox::CheckBox()
    : security_(CheckboxSecurity::defaultSecurity())
{
    boundary(FrameBoundary::make(this, RectBoundary::make(this, 0.0, 0.0, 0.0, 0.0)));
}

CheckBox::~CheckBox()
{
    registration_.forget(this);
    // A value kept elsewhere (by an undo step) must not name a dead box as its parent.
    if (value_ && value_->parent() == this)
        value_->parent(nullptr);
}

FrameBoundary* CheckBox::frame() const
{
    return dynamic_cast<FrameBoundary*>(boundary().get());
}

void CheckBox::security(std::shared_ptr<CheckboxSecurity> s)
{
    security_ = s ? std::move(s) : CheckboxSecurity::defaultSecurity();
}

// --- state ---

void CheckBox::value(std::shared_ptr<DataType> v)
{
    // The value let go may live on (in an undo step): it no longer belongs to this box.
    if (value_ && value_ != v && value_->parent() == this)
        value_->parent(nullptr);
    value_ = std::move(v);
    if (value_)
        value_->parent(this);
}

void CheckBox::setValue(std::shared_ptr<DataType> v)
{
    CorePackage* pack = this->pack();
    if (pack)
        removeYourExp(*pack);
    value(std::move(v));
    if (pack) {
        addYourExp(*pack);
        pack->propagateDown(name_);
    }
}

bool CheckBox::isChecked() const
{
    if (!value_)
        return false;
    if (const auto* expression = dynamic_cast<const Expression*>(value_.get())) {
        // The box is the expression's parent, so it is marked while the expression runs and a
        // name that leads back to it fails instead of recursing.
        const ExpressionResult result = Expressions::evaluate(*expression);
        return result.ok() && result.value->boolValue();
    }
    return value_->boolValue();
}

void CheckBox::toggle()
{
    setValue(isChecked() ? Bool::FALSE() : Bool::TRUE());
}

// --- named value ---

void CheckBox::dependencyChanged(const QString&)
{
    repaint();
}

void CheckBox::propagationParseFailed()
{
    AbsLogger::logUserAndFile(codes::E062);
}

void CheckBox::addYourExp(CorePackage& pack)
{
    registration_.remember(pack);
    pack.addNamed(this);
    if (value_ && value_->isExpression())
        pack.registry().addExpression(this);
    SinglePart::addYourExp(pack);
}

void CheckBox::removeYourExp(CorePackage& pack)
{
    pack.removeNamed(this);
    if (value_ && value_->isExpression())
        pack.registry().removeExpression(this);
    SinglePart::removeYourExp(pack);
}

// --- painting ---

void CheckBox::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    if (security_->visible())
        SinglePart::paint(gc, damaged);
}

void CheckBox::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    if (fillOpacity() > 0.0) // check boxes are not exported: their fill stays opaque
        gc.fillRect(*boundary()->rect(), fillColorAlpha());
    // The value itself: an expression that reads as undefined is not tinted.
    if (value_ && !value_->isExpression() && value_->isUndefined()) {
        // One part line colour to six parts white.
        const VnlColor line = lineColorPartInherited().value_or(VnlColor(0, 0, 0, 255));
        const VnlColor tint((line.red() + 1530) / 7, (line.green() + 1530) / 7, (line.blue() + 1530) / 7, 255);
        gc.fillRect(*boundary()->rectInnerNormFormNotStacked(gc.tran(), gc.stack()), tint);
    }
    if (isChecked())
        paintCheck(gc);
}

void CheckBox::paintCheck(AbsGraphicContext& gc)
{
    const FrameBoundary* f = frame();
    if (!f || !(f->normThicknessDisp(gc.tran(), gc.stack()) > 0.0))
        return;
    const auto colour = lineColorPartInherited();
    if (!colour)
        return;
    const double width = lineThicknessPartInherited();
    const auto r = f->rectInnerNormFormNotStacked(gc.tran(), gc.stack());
    gc.drawLine(width, *r, *colour);
    gc.drawLine(width, RectDouble(r->x2(), r->y(), r->x(), r->y2()), *colour);
}

// --- element ---

void CheckBox::printMid(TabbedStream& stream) const
{
    stream.write("CheckBox");
    if (hasName()) {
        stream.write(" \"");
        stream.write(name_);
        stream.write("\" ");
    }
    stream.write("[");
    if (value_) {
        stream.write(value_->shortName());
        stream.write(":");
        stream.write(value_->toString());
    }
    stream.write("]");
}

void CheckBox::setCloneValues(const CoreComponent& source)
{
    SinglePart::setCloneValues(source);
    const auto* other = dynamic_cast<const CheckBox*>(&source);
    if (!other)
        return;
    name_ = other->name_;
    security(other->security_);
    value(other->value_ ? cloneAs<DataType>(*other->value_) : nullptr);
}

void CheckBox::writeVNL(XMLWriterI& writer)
{
    writer.writeCheckBox(*this);
    SinglePart::writeVNL(writer);
}

} // namespace varnel
