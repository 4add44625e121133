#pragma once

#include "expr/Value.h"

#include <memory>

namespace varnel {

// Base of the two point values. Points are small mutable values owned by whoever made them (a
// segment its end point, a tool its computed points); operations that answer a point answer a
// new one.
class AbsPoint : public Value {
public:
    // The printf-style pattern of the point: each coordinate's own pattern, joined by a blank.
    virtual QString stringFormat() const;
    virtual double x() const = 0;
    virtual void x(double v) = 0;
    virtual void xy(double a, double b) = 0;
    virtual double y() const = 0;
    virtual void y(double v) = 0;

    // x then y printed with stringFormat().
    QString pointString() const;

    QString shortName() const override { return QStringLiteral("Point"); }
};

// The ordinary point of two doubles.
class PointDouble final : public AbsPoint {
public:
    PointDouble() = default;
    PointDouble(double x, double y)
        : x_(x)
        , y_(y)
    {
    }
    static std::shared_ptr<PointDouble> make(double x, double y) { return std::make_shared<PointDouble>(x, y); }

    using AbsPoint::x;
    using AbsPoint::y;
    QString stringFormat() const override;
    double x() const override { return x_; }
    void x(double v) override { x_ = v; }
    void xy(double a, double b) override
    {
        x_ = a;
        y_ = b;
    }
    double y() const override { return y_; }
    void y(double v) override { y_ = v; }

    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PointDouble>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    double x_ = 0.0;
    double y_ = 0.0;
};

// A point whose coordinates are numeric data values: the end point of the line and move segments
// of paths. A setter never changes a data value in place; it puts a new one in its place, so a
// value handed out earlier keeps its number.
class CorePoint final : public AbsPoint {
public:
    // The blank object of a clone: no data values until setCloneValues runs.
    CorePoint() = default;
    // Makes the value of x first, then that of y (two consecutive ids).
    CorePoint(double x, double y);
    static std::shared_ptr<CorePoint> make(double x, double y) { return std::make_shared<CorePoint>(x, y); }

    const std::shared_ptr<Double>& xValue() const { return x_; }
    const std::shared_ptr<Double>& yValue() const { return y_; }

    using AbsPoint::x;
    using AbsPoint::y;
    // A missing data value (a blank clone) reads as 0.
    double x() const override { return x_ ? x_->value() : 0.0; }
    void x(double v) override { x_ = Double::make(v); }
    void xy(double a, double b) override;
    double y() const override { return y_ ? y_->value() : 0.0; }
    void y(double v) override { y_ = Double::make(v); }

    void printMid(TabbedStream& stream) const override;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CorePoint>(); }
    // Holds clones of the source's values: a clone never shares a data value with its source.
    void setCloneValues(const CoreComponent& source) override;

private:
    std::shared_ptr<Double> x_;
    std::shared_ptr<Double> y_;
};

} // namespace varnel
