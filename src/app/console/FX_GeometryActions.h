#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/UserActions.h"

#include <memory>
#include <vector>

namespace varnel {


// The buttons of the console's "Geometry Tools": each click makes one facade call through the
// standard entry point (under the window's guard, then the window's refresh). Enabled while a
// package is open and the rule's query of the facade holds (the facade is not asked while none is
// open); canPerformGeometry unless a button says otherwise.
class FX_AbsGeometryAction : public FX_AbsButtonAction {
public:
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_AbsGeometryAction"); }

protected:
    FX_AbsGeometryAction(AbsAppMainWindow* owner, const QString& name, const QString& iconFile, int32_t code,
        const QString& tooltip);

    UserActions* facade() const { return userActionsOf(owner()); }
    virtual bool allowed(const UserActions& ua) const;
};

// Flips the window's keep-aspect flag, which the arranging steps and the point editors read. It
// shows nothing of the flag and stays enabled, a package open or not.
class FX_PreserveDimensionAction final : public FX_AbsButtonAction {
public:
    explicit FX_PreserveDimensionAction(AbsAppMainWindow* owner);
    void myActionPerformed(const FxActionEvent&) override;
    void updateUI() override {}
    QString shortName() const override { return QStringLiteral("FX_PreserveDimensionAction"); }
    static constexpr int32_t commandId = 148;
};

#define VARNEL_GEOMETRY_ACTION(Class)                                                                 \
    class Class final : public FX_AbsGeometryAction {                                                 \
    public:                                                                                           \
        explicit Class(AbsAppMainWindow* owner);                                                      \
        void myActionPerformed(const FxActionEvent&) override;                                        \
        QString shortName() const override { return QStringLiteral(#Class); }                         \
                                                                                                      \
    protected:                                                                                        \
        bool allowed(const UserActions& ua) const override;                                           \
    };

VARNEL_GEOMETRY_ACTION(FX_LeftAlignAction)
VARNEL_GEOMETRY_ACTION(FX_HorzCenterAction)
VARNEL_GEOMETRY_ACTION(FX_RightAlignAction)
VARNEL_GEOMETRY_ACTION(FX_TopAlignAction)
VARNEL_GEOMETRY_ACTION(FX_VertAlignAction)
VARNEL_GEOMETRY_ACTION(FX_BottomAlignAction)
VARNEL_GEOMETRY_ACTION(FX_StackLeftAction)
VARNEL_GEOMETRY_ACTION(FX_StackRightAction)
VARNEL_GEOMETRY_ACTION(FX_StackTopAction)
VARNEL_GEOMETRY_ACTION(FX_StackBottomAction)
VARNEL_GEOMETRY_ACTION(FX_EqualWidthAction)
VARNEL_GEOMETRY_ACTION(FX_EqualHeightAction)
VARNEL_GEOMETRY_ACTION(FX_CinchXAction)
VARNEL_GEOMETRY_ACTION(FX_CinchYAction)
VARNEL_GEOMETRY_ACTION(FX_CinchX2Action)
VARNEL_GEOMETRY_ACTION(FX_CinchY2Action)
VARNEL_GEOMETRY_ACTION(FX_BringToFrontAction)
VARNEL_GEOMETRY_ACTION(FX_PushToBackAction)
// The grouping section, built only while the window shows the unfinished tools.
VARNEL_GEOMETRY_ACTION(FX_GroupAction)
VARNEL_GEOMETRY_ACTION(FX_UngroupAction)

#undef VARNEL_GEOMETRY_ACTION

// Asks the facade for the active state and does nothing more, outside the standard entry point.
class FX_RadioAction final : public FX_AbsGeometryAction {
public:
    explicit FX_RadioAction(AbsAppMainWindow* owner);
    void actionPerformed(const FxActionEvent&) override;
    void myActionPerformed(const FxActionEvent&) override;
    QString shortName() const override { return QStringLiteral("FX_RadioAction"); }

protected:
    bool allowed(const UserActions& ua) const override;
};

// Where a geometry button sits on the console's pane.
struct GeometryButton {
    std::shared_ptr<FX_AbsButtonAction> action;
    int x;
    int y;
};

// The console's geometry buttons in their creation (and refresh) order, at their places: the
// nineteen, then the grouping three when asked for.
std::vector<GeometryButton> makeGeometryButtons(AbsAppMainWindow* owner, bool withGrouping);

} // namespace varnel
