#pragma once

#include <memory>

namespace varnel {

class TextSelectionI;
class VisibleToken;

// What the repaint and reflow steps of a composite call on a target that is not a document
// element: a text selection or one of its sub-states.
class TextStepTargetI {
public:
    virtual ~TextStepTargetI() = default;

    virtual void repaint() = 0;
    virtual void shift33() = 0;
};

// A text sub-state of the text selection (the collapsed one and the range one), as the text
// composites use it: the tokens around the edit, their repaint and their reflow. The editing
// tools implement it; tests use doubles.
class TextTipI : public TextStepTargetI {
public:
    // The first and the last token of the sub-state's range; none when the selection has none.
    virtual VisibleToken* safeFirstToken() const = 0;
    virtual VisibleToken* safeLastToken() const = 0;
    // Repaints the visible lines from the first to the last token.
    void repaint() override = 0;
    // Reflows from the first line of the edit through the cell and the chained cells after it
    // while their canvases change.
    void shift33() override = 0;

    // From the last token back to the join's first token, each token joins the visible token
    // before it where the text engine allows; a token that does not join passes the walk on to
    // its predecessor. Answers the latest token in the text that a join made (none when nothing
    // joined): the reflow after the edit must reach its line.
    virtual VisibleToken* merg(TextSelectionI& selection);

protected:
    // Where the join walk stops: the range's first token unless the sub-state narrows it.
    virtual VisibleToken* joinFirstToken() const { return safeFirstToken(); }
};

} // namespace varnel
