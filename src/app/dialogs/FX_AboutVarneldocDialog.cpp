/*
 * Lays out the About box once, in its constructor, and hides it when Close is pressed. The three
 * texts and the button sit at fixed places on a panel that fills the window, and the button's
 * action calls back into the dialog that owns it.
 */
#include "dialogs/FX_AboutVarneldocDialog.h"

#include "dialogs/DialogPlacement.h"

#include "controls/FxPlacement.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>


namespace varnel {

namespace {

QString closeTooltip()
{
    return QStringLiteral("Close About Varneldoc Rezidevuv");
}

} // namespace

FX_AboutVarneldocOkayAction::FX_AboutVarneldocOkayAction(AbsAppMainWindow* owner, FX_AboutVarneldocDialog& dialog)
    : FX_AbsButtonAction(owner, QStringLiteral("Close"), nullptr, commandId, closeTooltip())
    , dialog_(dialog)
{
    button()->setText(QStringLiteral("Close"));
}

void FX_AboutVarneldocOkayAction::myActionPerformed(const FxActionEvent&)
{
    // Hiding keeps the window and its labels, so the box can be shown again without rebuilding.
    dialog_.setVisible(false);
}

QFont FX_AboutVarneldocDialog::textFont(double pointSize)
{
    QFont font(QStringLiteral("Tinos"));
    // The hint steers Qt to another serif font when the named family is not available.
    font.setStyleHint(QFont::Serif);
    font.setWeight(QFont::Normal);
    font.setPointSizeF(pointSize);
    return font;
}

FX_AboutVarneldocDialog::FX_AboutVarneldocDialog(AbsAppMainWindow* owner)
    : FX_AbsAppDialog(owner, x, y, width, height, QStringLiteral("About Varneldoc Rezidevuv"))
    , panel_(FX_AppPanel::make(*this))
{
    QWidget& pane = *panel_->pane();
    auto* layout = new QVBoxLayout(window());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&pane);

    // The glyph at 96 points is wider than the label's 40 pixels: the label takes its whole
    // width, up to the title beside it, rather than show it cut off.
    logo_ = FxPlacement::addLablelFX(*panel_, pane, logoGlyph(), 65, 20, 40, textFont(96));
    title_ = FxPlacement::addLablelFX(*panel_, pane, title(), 160, 84, 400, textFont(24));
    version_ = FxPlacement::addLablelFX(*panel_, pane, version(), 65, 144, 400, textFont(16));
    // A label otherwise guesses the format from its text; plain text shows every character as
    // written.
    for (QLabel* label : { logo_.data(), title_.data(), version_.data() })
        label->setTextFormat(Qt::PlainText);

    close_ = std::make_shared<FX_AboutVarneldocOkayAction>(owner, *this);
    // The button is centred: 200 + 100 / 2 = 250, half the window's width of 500. It becomes a
    // child of the panel, not of the dialog directly.
    DialogPlacement::place(*panel_, pane, close_, *close_->button(), 200, 280, 100, 30);
}

FX_AboutVarneldocDialog::~FX_AboutVarneldocDialog() = default;

} // namespace varnel
