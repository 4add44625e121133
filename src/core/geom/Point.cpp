/*
 * Prints and copies points: a pattern is chosen for each coordinate by its size, and the two are
 * filled in together. One kind of point holds plain doubles, the other shared number objects that
 * are replaced rather than changed.
 */
#include "geom/Point.h"

#include "base/Numeric.h"
#include "geom/PrintFormat.h"

namespace varnel {

QString AbsPoint::stringFormat() const
{
    return PrintFormat::coordinatePattern(x()) + QLatin1Char(' ') + PrintFormat::coordinatePattern(y());
}

QString AbsPoint::pointString() const
{
    // For (2e10, 5) the pattern is "%3.2e %3.20f", so the two coordinates can print in different
    // forms.
    return PrintFormat::apply(stringFormat(), {x(), y()});
}

QString PointDouble::stringFormat() const
{
    return PrintFormat::coordinatePattern(x_) + QLatin1Char(' ') + PrintFormat::coordinatePattern(y_);
}

void PointDouble::setCloneValues(const CoreComponent& source)
{
    AbsPoint::setCloneValues(source);
    // The cast is unchecked: source has to be of this same class.
    const auto& p = static_cast<const PointDouble&>(source);
    x_ = p.x_;
    y_ = p.y_;
}

CorePoint::CorePoint(double x, double y)
    : x_(Double::make(x))
    , y_(Double::make(y))
{
}

void CorePoint::xy(double a, double b)
{
    x_ = Double::make(a);
    y_ = Double::make(b);
}

void CorePoint::printMid(TabbedStream& stream) const
{
    // A blank point prints xa and ya in place of numbers.
    const QString xi = x_ ? QString::number(saturatingToInt(x_->value())) : QStringLiteral("xa");
    const QString yi = y_ ? QString::number(saturatingToInt(y_->value())) : QStringLiteral("ya");
    const QString xr = x_ ? x_->rawString().value_or(QString()) : QStringLiteral("xa");
    const QString yr = y_ ? y_->rawString().value_or(QString()) : QStringLiteral("ya");
    stream.tab();
    stream.write(QStringLiteral("[D(") + xi + QLatin1Char(' ') + yi + QStringLiteral(")]  [F(") + xi + QLatin1Char(' ') + yi
                 + QStringLiteral(")]  [RAW(") + xr + QLatin1Char(' ') + yr + QStringLiteral(")]"));
}

void CorePoint::setCloneValues(const CoreComponent& source)
{
    AbsPoint::setCloneValues(source);
    const auto& p = static_cast<const CorePoint&>(source);
    // A missing value stays missing, so a clone of a blank point still reads as 0.
    x_ = p.x_ ? cloneAs(*p.x_) : nullptr;
    y_ = p.y_ ? cloneAs(*p.y_) : nullptr;
}

} // namespace varnel
