#pragma once

#include "select/PressHandlers.h"
#include "tools/TextSelection.h"
#include "text/TokenRef.h"

#include <memory>

namespace varnel {

class ChangeTipOperation;

// The press on text: the book selection's text step. A press on a token the access level and
// the cell let the user select makes a new text selection current at once; drags move its focus
// within the anchor's text flow; the release records the switch, or takes it back when the
// click may not stay in text (a plain click in a cell that grants no caret). Double and triple
// clicks select the token or the line at the anchor, recording nothing.
//
// Ownership: the selection it made owns it (and the book selection holds it until its next
// press); it holds the selection weakly, and the switch only from the press to the release, as
// the switch owns the selection. Its three positions are its own copies.
class TextHandler final : public TextPressHandler, public std::enable_shared_from_this<TextHandler> {
public:
    explicit TextHandler(TextSelection::EditRange range = TextSelection::EditRange::nearTheEdit)
        : range_(range)
    {
    }

    bool trySelection(double x, double y, const CoreMouseEvent& event) override;
    // The switch into the selection, run at once; the three positions at the anchor.
    void mousePressed(double x, double y, const CoreMouseEvent& event);
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    // The token at the anchor (the one after it when the anchor is at its end); the line of
    // the anchor from its first token after the mark opening it. Neither is recorded; where
    // there is no such token the selection stays as it is.
    void mouseClickedDouble(double x, double y, const CoreMouseEvent& event);
    void mouseClickedTriple(double x, double y, const CoreMouseEvent& event);
    // Whether the click may stay a text selection.
    bool canText() const;
    // The focus after the pointer, within the anchor's text flow.
    void trackMouse(double x, double y);
    // Marks the lines from the earliest to the latest of the three positions.
    void repaint();

    TextSelection* selection() const { return selection_.lock().get(); }
    const TokenRef& anchorRef() const { return anchorRef_; }
    const TokenRef& previousRef() const { return previousRef_; }
    const TokenRef& currentRef() const { return currentRef_; }
    QString shortName() const override { return QStringLiteral("TextHandler"); }

private:
    // The display point in the form coordinates of the tool's current view; false when the
    // view is not shown.
    bool formPoint(double x, double y, double& fx, double& fy) const;
    // The token under the form point (a pad beside the text too), or none.
    AbsToken* tokenAt(double fx, double fy) const;
    // The selection repaints, the panel paints, the window refreshes.
    void showSelection(TextSelection& sel) const;

    TextSelection::EditRange range_;
    std::weak_ptr<TextSelection> selection_;
    std::shared_ptr<ChangeTipOperation> switchOp_;
    TokenRef anchorRef_;
    TokenRef previousRef_;
    TokenRef currentRef_;
};

} // namespace varnel
