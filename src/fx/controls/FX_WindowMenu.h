#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/AbsAppComposite.h"

#include <QMenu>

#include <memory>
#include <vector>

namespace varnel {

class AbsAppPackagePanel;

// The Window-menu entry of one open package: a check item labelled with the package file's full
// path, command id 191, its level the entry's number (10 for the first package). It has no
// button, so the rebuild after every action makes no widget. Picking it shows its package.
class FX_ActivatePackageManuAction final : public FX_AbsButtonAction {
public:
    FX_ActivatePackageManuAction(
        AbsAppMainWindow* owner, const std::shared_ptr<AbsAppPackagePanel>& panel, int32_t level);

    // Checked exactly when its package is the active one.
    void updateUI() override;
    // Shows its package unless it is the active one already.
    void myActionPerformed(const FxActionEvent& event) override;

    // A path as a menu text: Qt reads "&" as a mnemonic mark and a tab as the start of the
    // shortcut column; "&" is doubled, control characters show as blanks. The name keeps the path.
    static QString menuText(const QString& path);

    QString shortName() const override { return QStringLiteral("FX_ActivatePackageManuAction"); }

    static constexpr int32_t commandId = 191;

private:
    std::weak_ptr<AbsAppPackagePanel> panel_;
};

// The element of the menu bar's "Window" menu: one entry per open package, in the root panel's
// order, made anew at a refresh that finds the packages or their paths changed. The menu bar
// holds the menu itself.
class FX_WindowMenu final : public AbsAppComposite {
public:
    FX_WindowMenu();
    ~FX_WindowMenu() override;

    QMenu* menu() const { return menu_.get(); }
    // Drops the entries and lists the open packages of this element's window anew.
    void updateUI() override;

    QString shortName() const override { return QStringLiteral("FX_WindowMenu"); }

private:
    struct Listed {
        std::weak_ptr<AbsAppPackagePanel> panel;
        QString path;
    };

    FxOwned<QMenu> menu_;
    std::vector<Listed> listed_; // what the entries were made for
};

} // namespace varnel
