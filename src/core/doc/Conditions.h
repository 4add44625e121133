#pragma once

#include "doc/Search.h"
#include "geom/RectDouble.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

// The condition kinds the searches combine. Each answers one form (without or with coordinates)
// and keeps the other's default; the geometric kinds answer false without coordinates and for
// an element that is not a block. All fields are set at construction and never change.

// A cell as the identifier condition reads it.
class IdentifiedCell {
public:
    virtual ~IdentifiedCell() = default;
    virtual std::optional<QString> cellIdentifier() const = 0; // none until one is set
};

// a, and only when a holds, b.
class AndCondition final : public Condition {
public:
    AndCondition(std::shared_ptr<const Condition> a, std::shared_ptr<const Condition> b);
    using Condition::value;
    bool value(DocElement* e) const override;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("AndCondition"); }

private:
    std::shared_ptr<const Condition> a_, b_;
};

// a, and only when a fails, b.
class OrCondition final : public Condition {
public:
    OrCondition(std::shared_ptr<const Condition> a, std::shared_ptr<const Condition> b);
    using Condition::value;
    bool value(DocElement* e) const override;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("OrCondition"); }

private:
    std::shared_ptr<const Condition> a_, b_;
};

// The boundary's rectangle mapped by the stack and normalised holds the point.
class ContainsCondition final : public Condition {
public:
    ContainsCondition(double x, double y)
        : x_(x)
        , y_(y)
    {
    }
    using Condition::value;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("ContainsCondition"); }

private:
    double x_, y_;
};

// The point mapped back by the stack's inverse lies in the element's rect().
class ContainsInverseFormCondition final : public Condition {
public:
    ContainsInverseFormCondition(double x, double y)
        : x_(x)
        , y_(y)
    {
    }
    using Condition::value;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("ContainsInverseFormCondition"); }

private:
    double x_, y_;
};

// The element's depth is at most max.
class DepthCondition final : public Condition {
public:
    explicit DepthCondition(int32_t max)
        : max_(max)
    {
    }
    using Condition::value;
    bool value(DocElement* e) const override;
    QString shortName() const override { return QStringLiteral("DepthCondition"); }

private:
    int32_t max_;
};

// The element is present and of a class or of a class derived from it: of<Cell>().
class ElementKindCondition final : public Condition {
public:
    using Test = bool (*)(const DocElement*);

    template <class Kind> static std::shared_ptr<ElementKindCondition> of()
    {
        return std::make_shared<ElementKindCondition>(&isKind<Kind>);
    }

    explicit ElementKindCondition(Test test)
        : test_(test)
    {
    }
    using Condition::value;
    bool value(DocElement* e) const override { return e && test_ && test_(e); }
    QString shortName() const override { return QStringLiteral("ElementKindCondition"); }

private:
    template <class Kind> static bool isKind(const DocElement* e)
    {
        return dynamic_cast<const Kind*>(e) != nullptr;
    }

    Test test_;
};

// rect (display) holds the element's outer display rectangle, edges included.
class EnclosesCondition final : public Condition {
public:
    explicit EnclosesCondition(const AbsRect& rect)
        : rect_(rect.x(), rect.y(), rect.x2(), rect.y2())
    {
    }
    using Condition::value;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("EnclosesCondition"); }

private:
    RectDouble rect_;
};

class HasBoundryCondition final : public Condition {
public:
    using Condition::value;
    bool value(DocElement*) const override { return true; }
    QString shortName() const override { return QStringLiteral("HasBoundryCondition"); }
};

// The element is a cell whose identifier has the same characters as id.
class IdCondition final : public Condition {
public:
    explicit IdCondition(QString id)
        : id_(std::move(id))
    {
    }
    using Condition::value;
    bool value(DocElement* e) const override;
    QString shortName() const override { return QStringLiteral("IdCondition"); }

private:
    QString id_;
};

// The element's outer display rectangle and rect (display) overlap with width and height above 0.
class IntersectsCondition final : public Condition {
public:
    explicit IntersectsCondition(const AbsRect& rect)
        : rect_(rect.x(), rect.y(), rect.x2(), rect.y2())
    {
    }
    using Condition::value;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("IntersectsCondition"); }

private:
    RectDouble rect_;
};

// A part lying on a page (or in a radio group): isPart, but never a page itself.
class PartCondition final : public Condition {
public:
    using Condition::value;
    bool value(DocElement* e) const override;
    QString shortName() const override { return QStringLiteral("PartCondition"); }
};

class TextCondition final : public Condition {
public:
    using Condition::value;
    bool value(DocElement* e) const override;
    QString shortName() const override { return QStringLiteral("TextCondition"); }
};

// The display point lies on the element's frame line or within the tolerances around it
// (Block::touchesDisp).
class TouchesCondition final : public Condition {
public:
    TouchesCondition(double x, double y, double insideTolerance, double outsideTolerance)
        : x_(x)
        , y_(y)
        , insideTolerance_(insideTolerance)
        , outsideTolerance_(outsideTolerance)
    {
    }
    using Condition::value;
    bool value(DocElement* e, const Transform& tran, MatrixStack& stack) const override;
    QString shortName() const override { return QStringLiteral("TouchesCondition"); }

private:
    double x_, y_, insideTolerance_, outsideTolerance_;
};

} // namespace varnel
