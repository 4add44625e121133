#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class RectDouble;

// A 2-D affine transform mapping (x, y) to (a·x + c·y + e, b·x + d·y + f), the two products added
// first and the translation last. The coefficients are in the order the drawing toolkit takes for
// its own transform, so a cumulative matrix can be handed to it unchanged. Matrices do not change
// after construction (only the clone protocol fills a blank one), so the stacks share them with
// whoever pushed them.
class Matrix final : public CoreComponent {
public:
    // The identity, owner "No Owner".
    Matrix();
    Matrix(double a, double b, double c, double d, double e, double f);
    Matrix(const QString& owner, double a, double b, double c, double d, double e, double f);

    static std::shared_ptr<const Matrix> make(const QString& owner, double a, double b, double c, double d, double e,
                                              double f)
    {
        return std::make_shared<const Matrix>(owner, a, b, c, d, e, f);
    }
    // The one shared identity: the default rotation of every element and the graphic context's
    // first part rotation.
    static const std::shared_ptr<const Matrix>& identity();
    static QString noOwner() { return QStringLiteral("No Owner"); }

    const std::optional<QString>& owner() const { return owner_; }
    double a() const { return a_; }
    double b() const { return b_; }
    double c() const { return c_; }
    double d() const { return d_; }
    double e() const { return e_; }
    double f() const { return f_; }

    double mapX(double x, double y) const { return (a_ * x + c_ * y) + e_; }
    double mapY(double x, double y) const { return (b_ * x + d_ * y) + f_; }

    // This matrix first, then m2.
    std::shared_ptr<const Matrix> multi(const Matrix& m2) const;
    // The same product for a receiver with a = 1 and b = c = 0 (a translation, perhaps with a y
    // scale): the shortened form the translation pushes use.
    std::shared_ptr<const Matrix> multiTran(const Matrix& m2) const;
    // By the plain formula: a singular matrix gives infinities and NaN (see invertible()).
    std::shared_ptr<const Matrix> inverse() const;
    // False when the determinant is 0 or the inverse would not be finite.
    bool invertible() const;
    bool isFinite() const;
    // The bounding box of the four mapped corners; NaN propagates.
    std::shared_ptr<RectDouble> rectMaximal(double x, double y, double x2, double y2) const;

    QString shortName() const override { return QStringLiteral("Matrix"); }
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;

    struct Blank {};
    explicit Matrix(Blank) {}

private:
    std::optional<QString> owner_;
    double a_ = 0.0;
    double b_ = 0.0;
    double c_ = 0.0;
    double d_ = 0.0;
    double e_ = 0.0;
    double f_ = 0.0;
};

} // namespace varnel
