#pragma once

#include "commands/CommandBases.h"

namespace varnel {

// The Edit and Operation menus' commands: the clipboard, Delete and the undo list.

// The selection to the clipboard and out of the document.
class FX_CutAction final : public FX_WindowCommand {
public:
    explicit FX_CutAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_CutAction"); }
    static constexpr int32_t commandId = 35;
};

// The selection to the clipboard.
class FX_CopyAction final : public FX_WindowCommand {
public:
    explicit FX_CopyAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_CopyAction"); }
    static constexpr int32_t commandId = 36;
};

// The clipboard into the document.
class FX_PasteAction final : public FX_WindowCommand {
public:
    explicit FX_PasteAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PasteAction"); }
    static constexpr int32_t commandId = 37;
};

// What the Delete key does in the current state.
class FX_DeleteAction final : public FX_WindowCommand {
public:
    explicit FX_DeleteAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_DeleteAction"); }
    static constexpr int32_t commandId = 38;
};

// Every step undone.
class FX_MacroUndoAction final : public FX_WindowCommand {
public:
    explicit FX_MacroUndoAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_MacroUndoAction"); }
    static constexpr int32_t commandId = 43;
};

// One step undone.
class FX_UndoAction final : public FX_WindowCommand {
public:
    explicit FX_UndoAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_UndoAction"); }
    static constexpr int32_t commandId = 31;
};

// One step redone.
class FX_RedoAction final : public FX_WindowCommand {
public:
    explicit FX_RedoAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_RedoAction"); }
    static constexpr int32_t commandId = 32;
};

// Every step redone.
class FX_MacroRedoAction final : public FX_WindowCommand {
public:
    explicit FX_MacroRedoAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_MacroRedoAction"); }
    static constexpr int32_t commandId = 44;
};

} // namespace varnel
