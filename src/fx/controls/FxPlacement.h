#pragma once

#include "ui/AbsAppComposite.h"

#include <memory>

class QFont;
class QLabel;
class QWidget;

namespace varnel {

// An element that shows one control (a button, a combo box, a text field): what the placement
// functions put on a pane.
class FxControlElement : public AbsAppElement {
public:
    virtual QWidget* fxControl() const = 0;
};

// Placing controls by position on a pane that does no layout of its own (the console's and the
// dialogs' plain panes). Each control becomes a child widget of the pane at (x, y); the element
// joins the composite's children unless the function says otherwise. A composite with
// debugBorders outlines the labels it places in red.
namespace FxPlacement {

// At (x, y); the given width when it is not 0, else the control's own.
void addButtonFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width);
// At (x + the composite's code, y) with the given width.
void addComboboxFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width);
// At (x, y) with the given width.
void addTextFieldFX(AbsAppComposite& into, QWidget& pane, std::shared_ptr<FxControlElement> action, double x, double y,
    double width);
// A ready label at (x, y) with the given width; it joins no element list.
void addIconLabelFX(const AbsAppComposite& into, QLabel& label, QWidget& pane, double x, double y, double width);
// A new label of the text, bold in the interface face at the given size in pixels, at (x, y) with
// the given width, or wider where its text needs it; it joins no element list.
QLabel* addLablelFX(const AbsAppComposite& into, QWidget& pane, const QString& text, double x, double y, double width,
    double size);
// The same in the given font.
QLabel* addLablelFX(const AbsAppComposite& into, QWidget& pane, const QString& text, double x, double y, double width,
    const QFont& font);

} // namespace FxPlacement

} // namespace varnel
