/*
 * Declares one small class per button, each pairing a fixed command id with a single action. The
 * base, FX_WindowCommand or FX_AbsPathAction, receives the owner window and the id from the
 * constructor, and the overridden myActionPerformed carries out the press. None of the classes
 * adds a data member, so one object can be run any number of times without carrying anything over.
 * An id is not a unique key here: two of the tools have the same one.
 */
#pragma once

#include "commands/CommandBases.h"

namespace varnel {

// The left tool bar's tools, path steps, chain commands and design aids.

class FX_SelectionToolAction final : public FX_WindowCommand {
public:
    // Explicit, so that a plain window pointer never turns into a command by implicit conversion.
    explicit FX_SelectionToolAction(FX_AppMainWindow* owner);
    // The event is not read by the implementation, so a run started from code acts just like a
    // click.
    void myActionPerformed(const FxActionEvent& event) override;
    // Written out by hand in each class, so a renamed class needs its text changed too.
    QString shortName() const override { return QStringLiteral("FX_SelectionToolAction"); }
    // Static and constexpr, so the constructor can pass it to the base before the object's own
    // part exists, and other code can name the id without an object.
    static constexpr int32_t commandId = 71;
};

class FX_TextToolAction final : public FX_WindowCommand {
public:
    explicit FX_TextToolAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_TextToolAction"); }
    static constexpr int32_t commandId = 72;
};

// Shares its id with the text tool.
class FX_RectToolAction final : public FX_WindowCommand {
public:
    explicit FX_RectToolAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_RectToolAction"); }
    // The text tool's number, 72, again: a map keyed by id would hold only one of the two, and a
    // switch with a case for both constants would not compile.
    static constexpr int32_t commandId = 72;
};

// Unlike the rectangle tool it has an id of its own, so 76 identifies it among the tools declared
// here.
class FX_EllipseToolAction final : public FX_WindowCommand {
public:
    explicit FX_EllipseToolAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_EllipseToolAction"); }
    static constexpr int32_t commandId = 76;
};

// Draws a line as a shape of its own; a straight piece within a path is the work of
// FX_PathLineAction.
class FX_LineToolAction final : public FX_WindowCommand {
public:
    explicit FX_LineToolAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_LineToolAction"); }
    static constexpr int32_t commandId = 80;
};

// The three segment steps derive from FX_AbsPathAction, as do the two commands that finish a path,
// so a change in that base reaches all five.
class FX_PathLineAction final : public FX_AbsPathAction {
public:
    explicit FX_PathLineAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PathLineAction"); }
    static constexpr int32_t commandId = 84;
};

// A cubic segment has two control points between its ends, where the quadratic one of the next
// class has a single one; the two therefore call different facade methods.
class FX_PathBezierAction final : public FX_AbsPathAction {
public:
    explicit FX_PathBezierAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PathBezierAction"); }
    static constexpr int32_t commandId = 85;
};

// Has its own id, 86, next to 84 for the line and 85 for the cubic step, so the kind of segment
// can be told from the id.
class FX_PathBezierQuadAction final : public FX_AbsPathAction {
public:
    explicit FX_PathBezierQuadAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PathBezierQuadAction"); }
    static constexpr int32_t commandId = 86;
};

// Asks whether the path tool is on before whether the path can finish.
class FX_PathCloseAction final : public FX_AbsPathAction {
public:
    explicit FX_PathCloseAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PathCloseAction"); }
    static constexpr int32_t commandId = 81;
};

// Ends the path without joining its ends. Its rule is a different constant from that of
// FX_PathCloseAction, so the state of one button cannot be taken from the other.
class FX_PathOpenAction final : public FX_AbsPathAction {
public:
    explicit FX_PathOpenAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PathOpenAction"); }
    static constexpr int32_t commandId = 82;
};

// Forms a pair with FX_UnchainAction; both act once on a press and leave no tool switched on by a
// call of their own.
class FX_ChainAction final : public FX_WindowCommand {
public:
    explicit FX_ChainAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ChainAction"); }
    static constexpr int32_t commandId = 98;
};

class FX_UnchainAction final : public FX_WindowCommand {
public:
    explicit FX_UnchainAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_UnchainAction"); }
    static constexpr int32_t commandId = 99;
};

// A switch, not a tool: a press flips a setting and calls no activate method, so the tool in use
// is not changed from here.
class FX_ParagMarkerAction final : public FX_WindowCommand {
public:
    explicit FX_ParagMarkerAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ParagMarkerAction"); }
    static constexpr int32_t commandId = 249;
};

// Works as a switch with no getter, so a caller cannot read from this object whether outlines are
// on.
class FX_OutlineAction final : public FX_WindowCommand {
public:
    explicit FX_OutlineAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_OutlineAction"); }
    static constexpr int32_t commandId = 179;
};

// Switches the painting of chains only; making and breaking them is left to FX_ChainAction and
// FX_UnchainAction.
class FX_PaintChainAction final : public FX_WindowCommand {
public:
    explicit FX_PaintChainAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PaintChainAction"); }
    static constexpr int32_t commandId = 244;
};

// Flips the part guides with each press and, like the other switches, does not depend on an open
// book by its rule.
class FX_PartGuideAction final : public FX_WindowCommand {
public:
    explicit FX_PartGuideAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PartGuideAction"); }
    static constexpr int32_t commandId = 245;
};

// Made only while the window shows every tool.
class FX_EyeHelperToolAction final : public FX_WindowCommand {
public:
    explicit FX_EyeHelperToolAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_EyeHelperToolAction"); }
    static constexpr int32_t commandId = 79;
};

} // namespace varnel
