#pragma once

#include "commands/CommandBases.h"

namespace varnel {

// The Book menu's commands.

// A new book of one page.
class FX_AddBookAction final : public FX_AbsBookAction {
public:
    explicit FX_AddBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_AddBookAction"); }
    static constexpr int32_t commandId = 200;
};

// The active book deleted, one step.
class FX_DeleteBookAction final : public FX_AbsBookAction {
public:
    explicit FX_DeleteBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_DeleteBookAction"); }
    static constexpr int32_t commandId = 201;
};

// The active book to the clipboard, then deleted: one undo step (the copy records none).
class FX_CutBookAction final : public FX_AbsBookAction {
public:
    explicit FX_CutBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_CutBookAction"); }
    static constexpr int32_t commandId = 202;
};

// The active book to the clipboard.
class FX_CopyBookAction final : public FX_AbsBookAction {
public:
    explicit FX_CopyBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_CopyBookAction"); }
    static constexpr int32_t commandId = 203;
};

// The clipboard's book into the active package.
class FX_PasteBookAction final : public FX_AbsBookAction {
public:
    explicit FX_PasteBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PasteBookAction"); }
    static constexpr int32_t commandId = 204;
};

} // namespace varnel
