#pragma once

#include "doc/Node.h"

namespace varnel {

class AbsAppMainWindow;
class RectDouble;
class Transform;

// The main window's design-aid switches, each flipped by its toggle command.
struct DesignAids {
    bool outline = false;      // parts painted with an outline one display unit outside them
    bool partGuidline = false; // part guides shown
    bool chainLinks = false;   // chain links painted
};

// The book panel: the view root of every element shown in it (the parent of its book adapters)
// and the target of their repaints. The interface layer carries it out; core tests use fakes.
class AbsAppBookPanel : public Node {
public:
    using Node::repaint;

    // Ignores a rectangle of width or height 0; otherwise merges it into the pending damaged
    // area (the smallest rectangle holding both), painted later.
    virtual void repaint(const RectDouble& rect) = 0;
    // Paints the pending damaged area once, through a fresh graphic context over the panel's
    // canvas, and forgets it; nothing when no area is pending.
    virtual void paintCanvas_FX() = 0;
    // The main window that holds the panel, found anew through its parents on every call; none
    // while the panel is in no window.
    virtual AbsAppMainWindow* win() const = 0;
    // The switches of the main window that holds the panel.
    virtual const DesignAids& designAids() const = 0;
    // The transform of the book adapter the panel currently shows (the display transform of
    // everything shown in it); none while it shows none.
    virtual const Transform* tranDisp() const { return nullptr; }
};

} // namespace varnel
