#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_AppPanel.h"

#include <QPointer>

#include <memory>

class QLabel;

namespace varnel {

class FX_AboutVarneldocDialog;

// The About box's Close button: hides the box; always enabled.
class FX_AboutVarneldocOkayAction final : public FX_AbsButtonAction {
public:
    FX_AboutVarneldocOkayAction(AbsAppMainWindow* owner, FX_AboutVarneldocDialog& dialog);

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override {}
    QString shortName() const override { return QStringLiteral("FX_AboutVarneldocOkayAction"); }

    static constexpr int32_t commandId = 420;

private:
    FX_AboutVarneldocDialog& dialog_;
};

// The About box: the program's one-letter logo, its title and its version on a plain pane, and
// Close. Built hidden once with the About command; its content never changes, so showing it
// refills nothing. Not modal: the main window stays usable while it shows.
class FX_AboutVarneldocDialog final : public FX_AbsAppDialog {
public:
    explicit FX_AboutVarneldocDialog(AbsAppMainWindow* owner);
    ~FX_AboutVarneldocDialog() override;

    static constexpr int x = 500;
    static constexpr int y = 500;
    static constexpr int width = 500;
    static constexpr int height = 380;
    // The logo: one glyph drawn by Qt from the serif font the program packages.
    static QString logoGlyph() { return QStringLiteral("V"); }
    static QString title() { return QStringLiteral("Varneldoc Rezidevuv"); }
    static QString version() { return QStringLiteral("Version: 2025-08-07"); }
    // "Tinos" (the packaged stand-in of the serif family the design names), normal weight.
    static QFont textFont(double pointSize);

    FX_AppPanel& contentPanel() const { return *panel_; }
    QLabel* logoLabel() const { return logo_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* versionLabel() const { return version_; }
    FX_AboutVarneldocOkayAction& closeAction() const { return *close_; }

    QString shortName() const override { return QStringLiteral("FX_AboutVarneldocDialog"); }

private:
    std::shared_ptr<FX_AppPanel> panel_;
    QPointer<QLabel> logo_;
    QPointer<QLabel> title_;
    QPointer<QLabel> version_;
    std::shared_ptr<FX_AboutVarneldocOkayAction> close_;
};

} // namespace varnel
