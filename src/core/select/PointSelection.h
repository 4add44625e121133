#pragma once

#include "ops/ToolInterfaces.h"
#include "select/Selection.h"
#include "style/VnlColor.h"

#include <QList>

#include <functional>

#include <cstdint>
#include <memory>

namespace varnel {

class AbsConsole;
class AbsPoint;
class CorePage;
class Part;
class PartSelection;
class PointDouble;
class RectDouble;
struct CoreInputEvent;

// A handle: a small square a selected part shows on its frame, or on one point of a path, that
// the user drags to move or resize the part or to move the point. Every handle is a tool state:
// a click on it without moving makes it current, and the arrow keys and the console's point
// editors then act through it. It stores no position: its point, hit square and centre are
// computed from its owner's part on every call, and a part not shown (its page framed in no
// view) gives no square, so its handles paint, hit and repaint nothing.
//
// The owner (the parent) is the part selection that made the handle, whose own parent is the
// multi-part selection; the handle's tool is found through them.
class PointSelection : public Selection, public PointSelectionI {
public:
    static constexpr double halfSquare = 5.0; // the hit square is 10 display pixels wide

    // --- the slots handles add ---
    // Whether a change through this handle needs the part's text reflowed.
    virtual bool isShiftRequired() const { return false; }
    // The colour of the square: magenta for the primary member's, green for a transient group's,
    // blue for any other.
    virtual VnlColor lineColorPartInherited() const;
    // Follows the pointer to a display position, the grab offset taken into account.
    virtual void moveToDispWithOffset(double x, double y, bool keepAspect) = 0;
    // The hit square in display pixels; none while the part is not shown.
    virtual std::shared_ptr<RectDouble> rect() const = 0;
    // The display point the marquee measures distances to; NaN while the part is not shown.
    virtual double xMidDisp() const = 0;
    virtual double yMidDisp() const = 0;

    // --- PointSelectionI ---
    std::shared_ptr<PartSelectionI> partSelection() const override;

    // --- one body for every handle ---
    PartSelection* owner() const;
    // The owner's part.
    Part* ownerPart() const;
    // Stores the press point's distance from the centre of the hit square.
    void becomeActive(double x, double y);
    double grabX() const { return grabX_; }
    double grabY() const { return grabY_; }
    // Moves the whole part by a display distance as one simulated drag of the owner's centre
    // handle: recorded as one move, or cancelled on a placeholder page.
    void moveByOp(const CoreInputEvent& event, double dx, double dy);
    // The hit square rounded to whole pixels (halves upward).
    std::shared_ptr<RectDouble> rectRepaint() const;
    // The topmost part selection above the owner: the multi-part selection.
    Tooltip* rootSel() const;
    QList<Part*> parts() const;
    QList<CorePage*> pages() const;

    // --- Tooltip ---
    // The book, the owner's part or its page at levels 1, 2 and 5; none at the text levels.
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;
    bool atLeastOneCellSelected() const override;
    bool atLeastOnePageSelected() const override;
    bool atLeastOnePartSelected() const override { return true; }
    bool canDownKey() const override { return true; }
    bool canLeftKey() const override { return true; }
    bool canRightKey() const override { return true; }
    bool canUpKey() const override { return true; }
    // 5 display pixels, 1 with Shift, for the whole part.
    void downKey(const CoreKeyEvent& event) override;
    void leftKey(const CoreKeyEvent& event) override;
    void rightKey(const CoreKeyEvent& event) override;
    void upKey(const CoreKeyEvent& event) override;
    // One recorded switch back to the multi-part selection, which then gets the press.
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    void mouseDragged(double, double, const CoreMouseEvent&) override { }
    void mouseReleased(double, double, const CoreMouseEvent&) override { }
    CorePage* page() const override;
    // The outline (2 pixels for a transient group's handle, drawn twice for the primary member),
    // filled while the handle is the tool's current state.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The owner's parent, the multi-part selection.
    std::shared_ptr<Tooltip> parentPrimaryTip() const override;
    // The rounded square grown by 2 to the left and top and 4 to the right and bottom, into the
    // panel showing the part, or into the one given.
    using Selection::repaint;
    void repaint() override;
    void repaint(AbsAppBookPanel* panel) override;

protected:
    PointSelection() = default;
    // One recorded typed move: the snapshot, the repaint before when asked, the move, the
    // after-snapshot with the reflow, the record. Nothing without an undo list.
    void typedMove(bool repaintBefore, const std::function<void()>& move);
    // The square of side 10 around a display point.
    static std::shared_ptr<RectDouble> squareAround(double x, double y);
    // The console of the window, if any.
    AbsConsole* console() const;

private:
    std::shared_ptr<RectDouble> grownRepaint() const;

    double grabX_ = 0.0;
    double grabY_ = 0.0;
};

// Where a frame handle sits and what it does, one row per handle: the column and row of its point
// on the frame (-1 left or top, 0 middle, +1 right or bottom; they also give the signs of the
// outward offset), whether its centre comes from the unrotated frame rather than the rotated
// corners, and whether a typed move without the flag still keeps the part's own aspect rule.
struct FrameRow {
    const char* shortName;
    int col;
    int row;
    bool centreFromFrame;
    bool typedKeepFromPart;
};

// Base of the nine frame handles: the eight that resize (corners and sides) and the centre one
// that moves. Display drags give the part a new unrotated display frame and re-page it; typed
// moves in form coordinates change the boundary directly.
class SelFramePoint : public PointSelection {
public:
    bool isCentre() const { return row_.col == 0 && row_.row == 0; }

    // Display pixels the square is pushed out of the frame: the owner's offset on the handle's
    // own sides.
    int32_t xOffset() const;
    int32_t yOffset() const;
    // The handle point's form coordinates (on the boundary): the point value.
    double xForm() const override;
    double yForm() const override;
    // The pointer position minus grab offset and outward shift reaches the handle's move.
    void moveToDispWithOffset(double x, double y, bool keepAspect) override;
    // The corner's or edge's resize, or the centre's move, to a display point.
    void moveToDispNoOffset(double x, double y, bool keepAspect);
    // The part takes r as its unrotated display frame (a resize passes the reflow flag on), then
    // the owner moves it to the page under its centre.
    void setBoundaryDisp(const RectDouble& r);
    // Unrecorded moves of the handle point in form coordinates; no re-paging. A part whose
    // boundary follows its contents (a path, a group) keeps its place.
    void moveByFormMID(double dx, double dy, bool keepAspect);
    void moveToFormMID(double x, double y, bool keepAspect) override;
    // The same as one recorded step each: the part's snapshot, the move, the reflow.
    void moveByForm(double dx, double dy, bool keepAspect) override;
    void moveToForm(double x, double y, bool keepAspect) override;

    bool isShiftRequired() const override { return !isCentre(); }
    std::shared_ptr<RectDouble> rect() const override;
    double xMidDisp() const override;
    double yMidDisp() const override;
    double xPointValue() const override { return xForm(); }
    double yPointValue() const override { return yForm(); }
    // The console's move and point editors, except for a transient group's handle.
    void takeFocus() override;
    void loseFocus() override;
    QString shortName() const override { return QString::fromLatin1(row_.shortName); }

protected:
    explicit SelFramePoint(const FrameRow& row)
        : row_(row)
    {
    }

private:
    // The resize (or move) of the handle on r to the point, with keep.
    void applyTo(RectDouble& r, double vx, double vy, bool keep) const;
    bool keepFor(bool keepAspect) const;

    const FrameRow& row_;
};

namespace frameRows {
extern const FrameRow topLeft, topCenter, topRight, midLeft, midCenter, midRight, bottomLeft, bottomCenter,
    bottomRight;
}

#define VARNEL_FRAME_HANDLE(Name, Row)                                                                       \
    class Name final : public SelFramePoint {                                                                \
    public:                                                                                                  \
        Name()                                                                                               \
            : SelFramePoint(frameRows::Row)                                                                  \
        {                                                                                                    \
        }                                                                                                    \
        std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Name>(); }        \
    };

VARNEL_FRAME_HANDLE(SelFrameTopLeft, topLeft)
VARNEL_FRAME_HANDLE(SelFrameTopCenter, topCenter)
VARNEL_FRAME_HANDLE(SelFrameTopRight, topRight)
VARNEL_FRAME_HANDLE(SelFrameMidLeft, midLeft)
VARNEL_FRAME_HANDLE(SelFrameMidCenter, midCenter)
VARNEL_FRAME_HANDLE(SelFrameMidRight, midRight)
VARNEL_FRAME_HANDLE(SelFrameBottomLeft, bottomLeft)
VARNEL_FRAME_HANDLE(SelFrameBottomCenter, bottomCenter)
VARNEL_FRAME_HANDLE(SelFrameBottomRight, bottomRight)

#undef VARNEL_FRAME_HANDLE

// The handle on one point of a path: dragging it moves that point (no grab correction), typed
// moves put the point at page coordinates; the square sits on the point itself, rotation included.
class SelPolyPoint final : public PointSelection {
public:
    explicit SelPolyPoint(std::shared_ptr<AbsPoint> point = nullptr)
        : point_(std::move(point))
    {
    }

    const std::shared_ptr<AbsPoint>& point() const { return point_; }
    // The path's point moves to the display position; the owner re-pages the part.
    void moveToDisp(double x, double y);
    // The point's own coordinates, and its unrecorded move to a page point.
    double xForm() const override { return xPointValue(); }
    double yForm() const override { return yPointValue(); }
    void moveToFormMID(double x, double y, bool) override;
    // The point moved to, or by, page coordinates as one recorded step; no re-paging.
    void moveByForm(double dx, double dy, bool keepAspect) override;
    void moveToForm(double x, double y, bool keepAspect) override;

    VnlColor lineColorPartInherited() const override;
    void moveToDispWithOffset(double x, double y, bool) override { moveToDisp(x, y); }
    std::shared_ptr<RectDouble> rect() const override;
    double xMidDisp() const override;
    double yMidDisp() const override;
    double xPointValue() const override;
    double yPointValue() const override;
    void takeFocus() override;
    void loseFocus() override;
    QString shortName() const override { return QStringLiteral("SelPolyPoint"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<SelPolyPoint>(); }

private:
    // The point in display pixels; none while the part is not shown.
    std::shared_ptr<PointDouble> pointDisp() const;

    std::shared_ptr<AbsPoint> point_;
};

} // namespace varnel
