/*
 * Puts controls and labels at given positions on a pane that has no layout. The functions for
 * elements go through placeControl, which places the element's widget and then hands the element
 * to the composite. Labels go straight to place and are never added to the composite, which is
 * read only for its debug flag.
 */
#include "controls/FxPlacement.h"

#include "controls/FxInterfaceFont.h"

#include "base/Numeric.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace varnel::FxPlacement {

namespace {

void place(QWidget& control, QWidget& pane, double x, double y, double width)
{
    // Qt hides a widget when its parent is set, so show() has to come last.
    control.setParent(&pane);
    const int w = saturatingToInt(width);
    const QSize hint = control.sizeHint();
    // The width is tested after conversion to int. The height is the control's preferred one in
    // both cases.
    control.resize(w != 0 ? w : hint.width(), hint.height());
    control.move(saturatingToInt(x), saturatingToInt(y));
    control.show();
}

void placeControl(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width)
{
    // An element without a control is skipped whole: nothing is placed and the composite gets no
    // child.
    if (!action || !action->fxControl())
        return;
    place(*action->fxControl(), pane, x, y, width);
    into.add(std::move(action));
}

void outline(const AbsAppComposite& into, QLabel& label)
{
    if (into.debugBorders())
        label.setStyleSheet(QStringLiteral("border: 1px solid red;"));
}

} // namespace

void addButtonFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width)
{
    placeControl(into, pane, std::move(action), x, y, width);
}

void addComboboxFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width)
{
    // The composite's code shifts the box to the right: x 10 with code 90 puts it at 100.
    placeControl(into, pane, std::move(action), x + into.code(), y, width);
}

void addTextFieldFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width)
{
    placeControl(into, pane, std::move(action), x, y, width);
}

void addIconLabelFX(const AbsAppComposite& into, QLabel& label, QWidget& pane, double x, double y, double width)
{
    place(label, pane, x, y, width);
    outline(into, label);
}

QLabel* addLablelFX(const AbsAppComposite& into, QWidget& pane, const QString& text, double x, double y, double width,
    double size)
{
    return addLablelFX(into, pane, text, x, y, width, FxInterfaceFont::bold(size));
}

QLabel* addLablelFX(const AbsAppComposite& into, QWidget& pane, const QString& text, double x, double y, double width,
    const QFont& font)
{
    auto* label = new QLabel(text, &pane);
    // Set before placing, because place takes the label's height from a size hint that depends on
    // the font.
    label->setFont(font);
    // A face wider than the design's keeps the whole text: the label grows to the right, into
    // the gap before the next control.
    place(*label, pane, x, y, width);
    // With a given width of 40 and text that needs 52 the label becomes 52 wide; with 80 it stays
    // at 80.
    label->resize(FxInterfaceFont::fittingWidth(*label, label->width()), label->height());
    outline(into, *label);
    return label;
}

} // namespace varnel::FxPlacement
