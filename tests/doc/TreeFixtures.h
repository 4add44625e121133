#pragma once

#include "doc/DocComposite.h"
#include "doc/LinkedTile.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"
#include "ui/AbsAppBookPanel.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace varnel::testing {

enum class Holds { Zero, One, Many, Linked, Active };

// A composite with a chosen container, depth and name. It pushes a translation for its children
// and, when rotated, a quarter turn for itself, the way blocks and parts do.
class Element : public DocComposite {
public:
    static std::shared_ptr<Element> make(const QString& name, Holds holds = Holds::Many, int depth = 99)
    {
        auto e = std::make_shared<Element>(name, depth);
        e->hold(holds);
        return e;
    }

    Element(const QString& name, int depth)
        : name_(name)
        , depth_(depth)
    {
    }

    void hold(Holds holds)
    {
        switch (holds) {
        case Holds::Zero: break;
        case Holds::One: setChildren(std::make_shared<OneComposite>()); break;
        case Holds::Many: setChildren(std::make_shared<ManyComposite>()); break;
        case Holds::Linked: setChildren(std::make_shared<LinkedComposite>()); break;
        case Holds::Active: setChildren(std::make_shared<ActiveComposite>()); break;
        }
    }

    bool part = false;
    bool rotated = false;
    double tx = 0;
    double ty = 0;
    AbsAppBookPanel* panel = nullptr; // the view root answered by this element, when set
    Node* parentAtPostSerialize = nullptr;

    int depth() const override { return depth_; }
    bool isPart() const override { return part; }
    AbsAppBookPanel* viewRoot() const override { return panel ? panel : DocComposite::viewRoot(); }
    void setTransformChild(MatrixStack& stack) override { stack.translate(name_, tx, ty); }
    void resetTransformChild(MatrixStack& stack) override { stack.depth -= 1; }
    void setTransformSelf(MatrixStack& stack) override
    {
        if (rotated)
            stack.rotatePre(name_, 90);
    }
    void resetTransformSelf(MatrixStack& stack) override
    {
        if (rotated)
            stack.depth -= 1;
    }
    void postSerialize() override
    {
        parentAtPostSerialize = parent();
        DocComposite::postSerialize();
    }

    QString shortName() const override { return name_; }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    QString name_;
    int depth_;
};

// A member of a linked container.
class Tile final : public Element, public LinkedTile {
public:
    static std::shared_ptr<Tile> make(const QString& name) { return std::make_shared<Tile>(name); }
    explicit Tile(const QString& name)
        : Element(name, 99)
    {
    }
};

// A condition from a function of the element alone, recording the names it was asked about and
// (when asked with coordinates) the stack depth at each call.
class Probe final : public Condition {
public:
    explicit Probe(std::function<bool(DocElement*)> test)
        : test_(std::move(test))
    {
    }

    bool value(DocElement* e) const override
    {
        asked.append(e->shortName());
        return test_(e);
    }
    bool value(DocElement* e, const Transform&, MatrixStack& stack) const override
    {
        depths.append(stack.depth);
        origins.append(stack.point(0, 0)->x());
        return value(e);
    }

    QString shortName() const override { return QStringLiteral("Probe"); }

    mutable QStringList asked;
    mutable QList<int> depths;
    mutable QList<double> origins;

private:
    std::function<bool(DocElement*)> test_;
};

inline QStringList namesOf(const SearchResults& results)
{
    QStringList names;
    for (const auto& e : results.list())
        names.append(e->shortName());
    return names;
}

inline QStringList namesOf(const CoreComposite& container)
{
    QStringList names;
    for (const auto& child : container.iterator())
        names.append(child ? child->shortName() : QStringLiteral("<none>"));
    return names;
}

// A book panel that records what it is asked to repaint.
class RecordingPanel final : public AbsAppBookPanel {
public:
    using AbsAppBookPanel::repaint;
    void repaint(const RectDouble& rect) override { repainted.append(rect.rectString()); }
    void paintCanvas_FX() override {}
    AbsAppMainWindow* win() const override { return nullptr; }
    const DesignAids& designAids() const override { return aids; }

    QString shortName() const override { return QStringLiteral("RecordingPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    DesignAids aids;
    QStringList repainted;
};

} // namespace varnel::testing
