#pragma once

#include "doc/HolderRegistration.h"
#include "doc/Part.h"
#include "expr/Security.h"
#include "expr/ValueHolder.h"

#include <QString>

#include <memory>

namespace varnel {

class DataType;
class FrameBoundary;

// The yes-or-no form field of a page: an optional fill and, when checked, a cross over its inner
// rectangle. Its state is a value of the expression language: the shared true or false value, the
// undefined value, or an expression over the package's other named values, evaluated whenever
// the state is asked. A named box is a named value of its package, and a box whose value is an
// expression sits in the registry's list of expressions, so it repaints when a name it reads
// changes. A box in a radio group knows its group only through its parent link.
//
// Ownership: the box owns its boundary (a frame over a rectangle) and its value, whose parent link
// points back at the box (the shared truth values ignore it); it shares its permission object.
class CheckBox final : public SinglePart, public ValueHolder {
public:
    // A frame over a zero rectangle, the default permission ("CBS1"); value, name, graph style and
    // identifier unset. The readers and cloning set them.
    CheckBox();
    // Leaves the registry of a living package it is still registered with.
    ~CheckBox() override;

    // --- state ---
    // Sets the value without telling the package: for a box not yet registered (readers).
    void value(std::shared_ptr<DataType> v);
    // The value: re-registers the box around the change and re-evaluates what reads its name.
    // Outside a package the value is only stored.
    void setValue(std::shared_ptr<DataType> v);
    // The one truth query of the box: its value evaluated reads as true. An expression that does
    // not evaluate, a cycle of names, the undefined value and no value count as unchecked; the
    // query raises and logs nothing.
    bool isChecked() const;
    // Unchecks a checked box and checks any other.
    void toggle();

    const std::shared_ptr<CheckboxSecurity>& security() const { return security_; }
    // None falls back to the default permission.
    void security(std::shared_ptr<CheckboxSecurity> s);

    // The boundary as a frame; none when a reader installed another kind.
    FrameBoundary* frame() const;

    // --- ValueHolder ---
    QString name() const override { return name_; }
    void name(const QString& newName) override { name_ = newName; }
    // The value itself, an expression not evaluated.
    std::shared_ptr<DataType> value() override { return value_; }
    // A name the expression reads changed: the box shows its new state.
    void dependencyChanged(const QString& changed) override;
    // The expression does not parse: E062, once for every propagation that meets it.
    void propagationParseFailed() override;

    // --- element ---
    void printMid(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("CheckBox"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CheckBox>(); }
    // The part's values, the name, the permission and a clone of the value owned by the clone.
    void setCloneValues(const CoreComponent& source) override;
    // Nothing while the permission hides the box.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The fill, the pale tint of an undefined box, the cross of a checked one; no frame.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // Registers the name, and the box among the expressions when its value is one.
    void addYourExp(CorePackage& pack) override;
    void removeYourExp(CorePackage& pack) override;
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("check"); }

    // The cross from corner to corner of the inner rectangle, when the frame shows at this zoom.
    void paintCheck(AbsGraphicContext& gc);

private:
    std::shared_ptr<DataType> value_;
    QString name_;
    std::shared_ptr<CheckboxSecurity> security_;
    HolderRegistration registration_;
};

} // namespace varnel
