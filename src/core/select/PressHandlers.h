#pragma once

#include "geom/RectDouble.h"
#include "select/MouseHandler.h"

#include <functional>
#include <memory>

namespace varnel {

class CheckBox;
class Selection;
class Tool;
struct CoreMouseEvent;

// The check-box step of a selection state's press: a box under the point whose permission lets
// it be clicked gets a CheckBoxHandler as the state's mouse handler (it acts on the release, on
// the same box only). False, nothing installed, otherwise.
bool tryCheckBoxPress(Selection& state, double x, double y);

// The press handler a selection state installs on a press on a check box the user may change.
// Drags do nothing; the release records the click when it is on the very box pressed, through the
// owner's undo list, and nothing otherwise.
class CheckBoxHandler final : public MouseHandler {
public:
    // The check box under a display position in the tool's view, or none.
    using Finder = std::function<std::shared_ptr<CheckBox>(double x, double y)>;

    CheckBoxHandler(Tooltip* owner, Tool* tool, std::shared_ptr<CheckBox> checkBox, Finder finder);

    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;

    const std::shared_ptr<CheckBox>& checkBox() const { return checkBox_; }
    QString shortName() const override { return QStringLiteral("CheckBoxHandler"); }

private:
    std::shared_ptr<CheckBox> checkBox_;
    Finder finder_;
};

// The text step of the default state's press: a handler that starts a text selection where a
// token lies under the point and the access level and the cell allow it. The text editing tools
// supply it through the tool's factory; until then the step finds nothing.
class TextPressHandler : public MouseHandler {
public:
    // Whether it took the press (it has then made a text selection current).
    virtual bool trySelection(double x, double y, const CoreMouseEvent& event) = 0;
};

// The last step of the default state's press: a press on the outline of exactly one part selects
// it and hands the same press to a drag of it; any other press starts a rubber band, which on
// release selects every top-level part it overlaps or encloses. The band is drawn while it is
// dragged; every drag step paints the canvas at once.
class MarqueeHandler final : public MouseHandler {
public:
    // False when the access level forbids selecting parts; else the band starts (or a part is
    // picked) and the answer is true.
    bool trySelection(double x, double y, const CoreMouseEvent& event);
    // Exactly one part's outline near the point: it is selected and dragged by this press.
    bool tryPartTouchingSelection(double x, double y, const CoreMouseEvent& event);
    // The parts the band found make a new multi-part selection, current as one recorded switch.
    bool tryPartsIntersectingSelection();
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    // The band's drawn area, one pixel around its line, marked dirty.
    void repaint();
    void paintSelf(AbsGraphicContext& gc) override;

    bool bandActive() const { return bandActive_; }
    // The band between the press and the last drag position, normalised.
    RectDouble band() const;
    QString shortName() const override { return QStringLiteral("MarqueeHandler"); }

private:
    double startX_ = 0.0, startY_ = 0.0, currentX_ = 0.0, currentY_ = 0.0;
    bool bandActive_ = false;
};

// The page step of the default state's press: a press on a page's frame border selects the page
// as one recorded switch. The page selection keeps an inert one for presses inside its page.
class PageHandler final : public MouseHandler {
public:
    bool trySelection(double x, double y, const CoreMouseEvent& event);
    bool tryPageTouchingSelection(double x, double y, const CoreMouseEvent& event);
    void mouseDragged(double, double, const CoreMouseEvent&) override { }
    void mouseReleased(double, double, const CoreMouseEvent&) override { }
    QString shortName() const override { return QStringLiteral("PageHandler"); }
};

} // namespace varnel
