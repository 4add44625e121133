/*
 * Implements the console's geometry buttons, from aligning and stacking to stacking order and
 * grouping, and lists them with their places on the pane. Most classes come from one macro that
 * pairs a single UserActions call for the click with a single const query for the enabled state.
 * The shared updateUI() asks that query through the virtual allowed(), so a class supplies only
 * its own condition. The preserve-dimension button stands outside this scheme, and the radio
 * button replaces the click's entry point as well. makeGeometryButtons() creates them all for one
 * window.
 */
#include "console/FX_GeometryActions.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

namespace varnel {

FX_AbsGeometryAction::FX_AbsGeometryAction(
    AbsAppMainWindow* owner, const QString& name, const QString& iconFile, int32_t code, const QString& tooltip)
    : FX_AbsButtonAction(owner, name, FX_Icons::iconOrEmpty(iconFile), code, tooltip)
{
}

// Recomputes the enabled state from scratch on each call and stores nothing, so a button shows a
// change of the selection or book only after its next updateUI().
void FX_AbsGeometryAction::updateUI()
{
    // With no book open the pointer stays null, and the test below then disables the button before
    // allowed() could dereference it.
    const UserActions* ua = bookOpen() ? facade() : nullptr;
    setEnabled(ua && allowed(*ua));
}

// The default for a subclass that doesn't override it. The macro classes all override it, even
// those that name this same query, so changing the query here doesn't change them.
bool FX_AbsGeometryAction::allowed(const UserActions& ua) const
{
    return ua.canPerformGeometry();
}

// The name is empty, so the tooltip is the only text that tells the user what the button does.
FX_PreserveDimensionAction::FX_PreserveDimensionAction(AbsAppMainWindow* owner)
    : FX_AbsButtonAction(owner, QString(), FX_Icons::iconOrEmpty(QStringLiteral("Preserve17.gif")), commandId,
        QStringLiteral("Preserve Width and Height"))
{
}

// This class derives from FX_AbsButtonAction directly and so has no facade() helper; it makes the
// same lookup itself. Its click doesn't depend on bookOpen().
void FX_PreserveDimensionAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = userActionsOf(owner()))
        ua->togglePreserveDimension();
}

// One button: its name, icon, id and tooltip, its one facade call and its query.
#define VARNEL_GEOMETRY_DEFINE(Class, name, icon, id, tooltip, call, query)                           \
    Class::Class(AbsAppMainWindow* owner)                                                             \
        : FX_AbsGeometryAction(owner, QStringLiteral(name), QStringLiteral(icon), id, QStringLiteral(tooltip)) \
    {                                                                                                 \
    }                                                                                                 \
    void Class::myActionPerformed(const FxActionEvent&)                                               \
    {                                                                                                 \
        if (UserActions* ua = facade())                                                               \
            ua->call();                                                                               \
    }                                                                                                 \
    bool Class::allowed(const UserActions& ua) const { return ua.query(); }

// The last two arguments are bare member names that the macro turns into ua->call() and
// ua.query(), so a misspelt one fails to compile. Ids don't follow the order of the lines: the
// stack buttons run left 144, right 147, top 145, bottom 146. Both X cinches share canCinchX and
// both Y cinches canCinchY, so the buttons of a pair are enabled and disabled together. Each class
// must also be declared through the matching macro in the header.
VARNEL_GEOMETRY_DEFINE(FX_LeftAlignAction, "Left Align", "AlignLeft17.gif", 131, "Left", graphAlignLeftButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_HorzCenterAction, "Horz Center", "AlignHorzCenter17.gif", 132, "Horizontal Center", graphAlignXCenterButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_RightAlignAction, "Right Align", "AlignRight17.gif", 133, "Align Right", graphAlignRightButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_TopAlignAction, "Top Align", "AlignTop17.gif", 134, "Top Align", graphAlignTopButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_VertAlignAction, "Vert Align", "AlignVertCenter17.gif", 135, "Vertical Align", graphAlignYCenterButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_BottomAlignAction, "Bottom Align", "AlignBottom17.gif", 136, "Bottom Align", graphAlignBottomButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_StackLeftAction, "Stack Left", "StackLeft17.gif", 144, "Stack Left", graphStackLeftButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_StackRightAction, "Stack Right", "StackRight17.gif", 147, "Stack Right", graphStackRightButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_StackTopAction, "Stack Top", "StackTop17.gif", 145, "Stack Top", graphStackTopButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_StackBottomAction, "Stack Bottom", "StackBottom17.gif", 146, "Stack Bottom", graphStackBottomButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_EqualWidthAction, "Equal Width", "EqualWidth17.gif", 142, "Equal Width", equalWidthButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_EqualHeightAction, "Equal Height", "EqualHeight17.gif", 143, "Equal Height", equalHeightButton, canPerformGeometry)
VARNEL_GEOMETRY_DEFINE(FX_CinchXAction, "Cinch X", "CinchX_17.gif", 141, "Cinch X", cinchButtonX, canCinchX)
VARNEL_GEOMETRY_DEFINE(FX_CinchYAction, "Cinch Y", "CinchY_17.gif", 149, "Cinch Y", cinchButtonY, canCinchY)
VARNEL_GEOMETRY_DEFINE(FX_CinchX2Action, "Cinch X2", "CinchX2_17.gif", 138, "Cinch X2", cinchButtonX2, canCinchX)
VARNEL_GEOMETRY_DEFINE(FX_CinchY2Action, "Cinch Y2", "CinchY2_17.gif", 137, "Cinch Y2", cinchButtonY2, canCinchY)
VARNEL_GEOMETRY_DEFINE(FX_BringToFrontAction, "Bring to front", "BringToFront.gif", 53, "Bring to front", bringToFrontAction, canBringToFront)
VARNEL_GEOMETRY_DEFINE(FX_PushToBackAction, "Push Back", "SendToBack.gif", 54, "Push Back", pushToBackAction, canPushToBack)
VARNEL_GEOMETRY_DEFINE(FX_GroupAction, "Group", "Group.gif", 51, "Group", groupAction, canGroup)
VARNEL_GEOMETRY_DEFINE(FX_UngroupAction, "Ungroup", "Ungroup.gif", 52, "Ungroup", ungroupAction, canUngroup)

#undef VARNEL_GEOMETRY_DEFINE

FX_RadioAction::FX_RadioAction(AbsAppMainWindow* owner)
    : FX_AbsGeometryAction(owner, QStringLiteral("Radio Group"), QStringLiteral("Radio.gif"), 55, QStringLiteral("Radio Group"))
{
}

// Overrides the inherited entry point and goes straight to the handler, so the guard and the
// window refresh that surround the other buttons' clicks don't happen here. A handler that came to
// change the book would need them back.
void FX_RadioAction::actionPerformed(const FxActionEvent& event)
{
    myActionPerformed(event);
}

void FX_RadioAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->radioAction();
}

// Decides only whether the button is enabled, through the inherited updateUI(); the handler
// doesn't ask it again.
bool FX_RadioAction::allowed(const UserActions& ua) const
{
    return ua.canRadio();
}

// Each call makes a new set of actions bound to the given window. The returned entries share
// ownership of them, so the buttons live at least as long as the vector or a copy of it.
std::vector<GeometryButton> makeGeometryButtons(AbsAppMainWindow* owner, bool withGrouping)
{
    // Places follow a grid with columns 35 apart and rows 30 apart. The left block starts at x 95,
    // so its sixth button sits at 95 + 5 * 35 = 270; the right block starts at 399 and reaches 504
    // with its fourth. The order of entries is the order callers get, so a new button's line
    // matters as well as its coordinates.
    std::vector<GeometryButton> buttons {
        { std::make_shared<FX_PreserveDimensionAction>(owner), 95, 360 },
        { std::make_shared<FX_LeftAlignAction>(owner), 95, 390 },
        { std::make_shared<FX_HorzCenterAction>(owner), 130, 390 },
        { std::make_shared<FX_RightAlignAction>(owner), 165, 390 },
        { std::make_shared<FX_TopAlignAction>(owner), 200, 390 },
        { std::make_shared<FX_VertAlignAction>(owner), 235, 390 },
        { std::make_shared<FX_BottomAlignAction>(owner), 270, 390 },
        { std::make_shared<FX_StackLeftAction>(owner), 95, 420 },
        { std::make_shared<FX_StackRightAction>(owner), 130, 420 },
        { std::make_shared<FX_StackTopAction>(owner), 165, 420 },
        { std::make_shared<FX_StackBottomAction>(owner), 200, 420 },
        { std::make_shared<FX_EqualWidthAction>(owner), 95, 450 },
        { std::make_shared<FX_EqualHeightAction>(owner), 130, 450 },
        { std::make_shared<FX_CinchXAction>(owner), 399, 360 },
        { std::make_shared<FX_CinchYAction>(owner), 434, 360 },
        { std::make_shared<FX_CinchX2Action>(owner), 469, 360 },
        { std::make_shared<FX_CinchY2Action>(owner), 504, 360 },
        { std::make_shared<FX_BringToFrontAction>(owner), 399, 390 },
        { std::make_shared<FX_PushToBackAction>(owner), 434, 390 },
    };
    // The grouping buttons are appended at the end, as the right block's third row at y 420, so
    // the indexes of the entries before them are the same with or without grouping. When not asked
    // for, they are not created at all, rather than created and disabled.
    if (withGrouping) {
        buttons.push_back({ std::make_shared<FX_GroupAction>(owner), 399, 420 });
        buttons.push_back({ std::make_shared<FX_UngroupAction>(owner), 434, 420 });
        buttons.push_back({ std::make_shared<FX_RadioAction>(owner), 469, 420 });
    }
    return buttons;
}

} // namespace varnel
