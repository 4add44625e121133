#pragma once

#include "base/VnlObj.h"

namespace varnel {

class DocElement;
class MatrixStack;
class Transform;

// The drawing interface every element paints through, handed to paint and paintSelf. A fresh
// one is made for every repaint of a book panel, with the view transform of the panel's current
// adapter. This is the part the element tree calls; the drawing subsystem adds the drawing
// operations and carries it out on the toolkit's canvas.
class AbsGraphicContext : public VnlObj {
public:
    virtual const Transform& tran() const = 0;
    // The display stack, kept in step with the element being painted.
    virtual MatrixStack& stack() = 0;

    // Pushes (lowers) the element's child transform on stack().
    void setTransformChild(DocElement& element);
    void resetTransformChild(DocElement& element);

    virtual bool partGuidline() const = 0; // part guides shown
    virtual bool outline() const = 0;      // part outlines shown
    virtual bool isDisplayMode() const = 0; // drawing for the screen
};

} // namespace varnel
