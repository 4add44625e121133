#pragma once

#include "commands/CommandBases.h"

namespace varnel {

// The File and Export menus' commands (Close and Exit, with their questions, stand apart).

// A new package, never saved.
class FX_NewAction final : public FX_AbsFileAction {
public:
    explicit FX_NewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_NewAction"); }
    static constexpr int32_t commandId = 11;
};

// The chooser for Open, straight from the window's file manager.
class FX_OpenAction final : public FX_AbsFileAction {
public:
    explicit FX_OpenAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_OpenAction"); }
    static constexpr int32_t commandId = 12;
};

// The active package made the save target, then saved (a never-saved one through Save As).
class FX_SaveAction final : public FX_AbsFileAction {
public:
    explicit FX_SaveAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_SaveAction"); }
    static constexpr int32_t commandId = 14;
};

// The chooser for Save As of the active package.
class FX_SaveAsAction final : public FX_AbsFileAction {
public:
    explicit FX_SaveAsAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_SaveAsAction"); }
    static constexpr int32_t commandId = 15;
};

// The chooser for a package whose pages join the active book.
class FX_AddPagesFromBookAction final : public FX_AbsFileAction {
public:
    explicit FX_AddPagesFromBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_AddPagesFromBookAction"); }
    static constexpr int32_t commandId = 205;
};

// The active book as an EPUB 3 file beside the package file.
class FX_ExportBookAsEPUB3 final : public FX_AbsFileAction {
public:
    explicit FX_ExportBookAsEPUB3(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ExportBookAsEPUB3"); }
    static constexpr int32_t commandId = 30;
};

// The active book as a KF8 file beside the package file.
class FX_ExportBookAsKF8 final : public FX_AbsFileAction {
public:
    explicit FX_ExportBookAsKF8(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ExportBookAsKF8"); }
    static constexpr int32_t commandId = 29;
};

} // namespace varnel
