#pragma once

#include "commands/CommandBases.h"

namespace varnel {

// The bottom tool bar's zoom and view-mode commands (Eighteen Page View is the controls' own).

// One zoom step down.
class FX_ZoomOutAction final : public FX_WindowCommand {
public:
    explicit FX_ZoomOutAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ZoomOutAction"); }
    static constexpr int32_t commandId = 172;
};

// One zoom step up.
class FX_ZoomInAction final : public FX_WindowCommand {
public:
    explicit FX_ZoomInAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_ZoomInAction"); }
    static constexpr int32_t commandId = 171;
};

// The selection fitted into the view.
class FX_FitSelectionAction final : public FX_WindowCommand {
public:
    explicit FX_FitSelectionAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FitSelectionAction"); }
    static constexpr int32_t commandId = 173;
};

// The pages in view fitted into it.
class FX_FitBookAction final : public FX_WindowCommand {
public:
    explicit FX_FitBookAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FitBookAction"); }
    static constexpr int32_t commandId = 177;
};

// One page at a time.
class FX_PageViewAction final : public FX_WindowCommand {
public:
    explicit FX_PageViewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_PageViewAction"); }
    static constexpr int32_t commandId = 181;
};

// Two pages at a time.
class FX_TwoPageViewAction final : public FX_WindowCommand {
public:
    explicit FX_TwoPageViewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_TwoPageViewAction"); }
    static constexpr int32_t commandId = 182;
};

// Four pages at a time; made, but placed in no bar or menu.
class FX_FourPageViewAction final : public FX_WindowCommand {
public:
    explicit FX_FourPageViewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FourPageViewAction"); }
    static constexpr int32_t commandId = 188;
};

// Eight pages at a time.
class FX_EightPageViewAction final : public FX_WindowCommand {
public:
    explicit FX_EightPageViewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_EightPageViewAction"); }
    static constexpr int32_t commandId = 189;
};

// The whole book.
class FX_BookViewAction final : public FX_WindowCommand {
public:
    explicit FX_BookViewAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_BookViewAction"); }
    static constexpr int32_t commandId = 183;
};

} // namespace varnel
