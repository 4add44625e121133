#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class UserActions;

// The controls that page through the active book and say where its view stands: six paging
// commands made twice (orientation 0 for the bottom bar's row, 1 for the right bar's column),
// the scroll-direction toggle of the corner bar, the three page fields and the Columns spinner.
// Only the set that matches the book's scroll direction shows; a hidden button keeps its place
// in its bar, so the bar does not jump when the direction changes.
//
// Every command runs one call of the window's facade through the entry point; the spinner acts
// straight from its listener. Each refresh recomputes what they show, and writes a visibility,
// icon, text or value only when it changes: every key runs the refresh.

// The commands that act on the pages of the active book. The orientation of a paging command is
// its level.
class FX_AbsPageAction : public FX_AbsButtonAction {
public:
    QString shortName() const override { return QStringLiteral("FX_AbsPageAction"); }

protected:
    using FX_AbsButtonAction::FX_AbsButtonAction;

    // The owner window's facade; none without one.
    UserActions* facade() const;
    // Runs the facade's command, nothing without a facade.
    void run(void (UserActions::*command)());
    // The rule of a paging command: shown exactly while a page view shows the book and the
    // orientation matches its direction ("vert" the column, any other text the row); enabled
    // when shown and the query allows it, the query asked only then.
    void updateNavigation(bool (UserActions::*can)() const);
};

// The paging commands. Each carries its name as its tooltip; the two sets share name and id.
class FX_PageFirstAction final : public FX_AbsPageAction {
public:
    FX_PageFirstAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageFirstAction"); }
    static constexpr int32_t commandId = 186;
};

class FX_PageLeftAction final : public FX_AbsPageAction {
public:
    FX_PageLeftAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageLeftAction"); }
    static constexpr int32_t commandId = 184;
};

class FX_PageMinLeftAction final : public FX_AbsPageAction {
public:
    FX_PageMinLeftAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageMinLeftAction"); }
    static constexpr int32_t commandId = 240;
};

// Enabled by the same query as Page Right: in the page views the minor and the major step to
// the right are possible together.
class FX_PageMinRightAction final : public FX_AbsPageAction {
public:
    FX_PageMinRightAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageMinRightAction"); }
    static constexpr int32_t commandId = 241;
};

class FX_PageRightAction final : public FX_AbsPageAction {
public:
    FX_PageRightAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageRightAction"); }
    static constexpr int32_t commandId = 185;
};

class FX_PageLastAction final : public FX_AbsPageAction {
public:
    FX_PageLastAction(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageLastAction"); }
    static constexpr int32_t commandId = 187;
};

// One set of paging commands in bar order (First, Left, Min Left, Min Right, Right, Last), with
// the icons of the orientation: 0 the bottom bar's row, 1 the right bar's column.
std::vector<std::shared_ptr<FX_AbsPageAction>> makePageNavigationSet(AbsAppMainWindow* owner, int32_t orientation);

// Switches the active book's scroll direction. Its icon tells the direction: blank while no page
// view shows, the vertical picture for "vert", the horizontal one for any other text.
class FX_PageScrollDirectionAction final : public FX_AbsPageAction {
public:
    explicit FX_PageScrollDirectionAction(AbsAppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    // The icon file shown; empty until the first refresh.
    const QString& shownIcon() const { return shownIcon_; }
    QString shortName() const override { return QStringLiteral("FX_PageScrollDirectionAction"); }
    static constexpr int32_t commandId = 170;

private:
    void showIcon(const QString& file);
    QString shownIcon_;
};

// A read-only page field: enabled with a number while a package is open, disabled and empty
// otherwise. It only shows; nothing the user does in it runs a command.
class FX_AbsPageNum : public FX_ReadOnlyTextField {
public:
    QString shortName() const override { return QStringLiteral("FX_AbsPageNum"); }

protected:
    FX_AbsPageNum(AbsAppMainWindow* owner, const QString& name, int32_t code);
    UserActions* facade() const;
    // The number as a plain decimal integer, or none: disabled and empty.
    void show(std::optional<int32_t> number);
};

// The number (from 1) of the first page in view.
class FX_PageFromText final : public FX_AbsPageNum {
public:
    explicit FX_PageFromText(AbsAppMainWindow* owner);
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageFromText"); }
    static constexpr int32_t commandId = 440;
};

// The number (from 1) of the last page in view.
class FX_PageToText final : public FX_AbsPageNum {
public:
    explicit FX_PageToText(AbsAppMainWindow* owner);
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageToText"); }
    static constexpr int32_t commandId = 441;
};

// The number of pages of the active book.
class FX_TotalPagesText final : public FX_AbsPageNum {
public:
    explicit FX_TotalPagesText(AbsAppMainWindow* owner);
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_TotalPagesText"); }
    static constexpr int32_t commandId = 442;
};

// How many pages of the active book stand side by side. Each step of its arrows sets the book's
// number at once (no guard, record or refresh of its own); with no package open it changes
// nothing. The refresh shows the active book's number, cut to the spinner's 1 to 1024, without
// calling the listener, so a refresh never changes the document: a book storing 2000 shows
// 1024 and keeps 2000.
class FX_NumOfRowsSpinner final : public FX_AbsSpinner {
public:
    explicit FX_NumOfRowsSpinner(AbsAppMainWindow* owner);
    void changed(int32_t oldValue, int32_t newValue) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_NumOfRowsSpinner"); }
    static constexpr int32_t commandId = 155;
};

} // namespace varnel
