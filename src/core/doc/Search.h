#pragma once

#include "base/VnlObj.h"

#include <QList>

#include <memory>

namespace varnel {

class DocElement;
class MatrixStack;
class Transform;

// A predicate steering a search of the element tree: it answers from the element alone, or with
// the view transform and the stack whose current level maps the element's own coordinates to the
// display (the searches with coordinates keep the stack so). Conditions are built for one search
// and never change. A kind that answers only one form keeps the other's default and adds
// `using Condition::value;` so the other form stays visible.
class Condition : public VnlObj {
public:
    virtual bool value(DocElement*) const { return false; }
    virtual bool value(DocElement* e, const Transform&, MatrixStack&) const { return value(e); }
    // Conditions are never copied.
    virtual std::shared_ptr<Condition> clone() const { return nullptr; }
};

// The elements a search found, in the order it appended them (pre-order; none lies inside
// another). The results share ownership of the elements, so an answer stays valid while a
// caller holds it even if the tree changes meanwhile.
class SearchResults final : public VnlObj {
public:
    const QList<std::shared_ptr<DocElement>>& list() const { return list_; }
    void add(std::shared_ptr<DocElement> e);
    // None when nothing was found.
    std::shared_ptr<DocElement> first() const { return list_.isEmpty() ? nullptr : list_.first(); }

    QString shortName() const override { return QStringLiteral("SearchResults"); }
    void printChildren(TabbedStream& stream) const override;

private:
    QList<std::shared_ptr<DocElement>> list_;
};

} // namespace varnel
