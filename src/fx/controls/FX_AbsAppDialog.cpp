/*
 * Gives an interface element its own Qt dialog window and builds a swatch colour picker on that
 * base. The window is created hidden and later only shown or hidden, and its place on the screens
 * is settled at show time. In the picker a click goes from the swatch to picked, which marks the
 * colour, hides the window and then tells the combo. The Qt window may outlive its element for a
 * while, so callbacks hang on a context object or are cleared in the destructor.
 */
#include "controls/FX_AbsAppDialog.h"

#include "FxGuard.h"
#include "controls/StoredGeometry.h"

#include "geom/Boundary.h"
#include "ui/AbsAppMainWindow.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>


namespace varnel {

QWidget* fxWindowOf(const AbsAppMainWindow* window)
{
    // This casts sideways to an interface the main window may or may not implement. A null window
    // or one without the interface gives null, and the dialog then has no Qt parent.
    const auto* host = dynamic_cast<const FX_WindowHostI*>(window);
    return host ? host->mainWindowWidget() : nullptr;
}

// --- the window ---

FxDialogWindow::FxDialogWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog)
{
}

void FxDialogWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted even with no callback set, so it ends here either way.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (escape)
            fxGuarded("dialog escape", [&] { escape(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- the dialog base ---

FX_AbsAppDialog::FX_AbsAppDialog(
    AbsAppMainWindow* owner, int x, int y, int width, int height, const QString& title)
    : owner_(owner)
    , window_(new FxDialogWindow(fxWindowOf(owner)))
{
    name(title);
    parent(dynamic_cast<Node*>(owner));
    // The far corner is passed, not the size: 2000 and 233 give 2233. Widening to double first
    // keeps the sum clear of int overflow.
    boundary(RectBoundary::make(this, x, y, static_cast<double>(x) + width, static_cast<double>(y) + height));
    window_->setWindowModality(Qt::NonModal);
    window_->move(x, y);
    window_->resize(width, height);
    window_->setWindowTitle(title);
}

FX_AbsAppDialog::~FX_AbsAppDialog() = default;

void FX_AbsAppDialog::setModal(bool modal)
{
    window_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void FX_AbsAppDialog::setVisible(bool visible)
{
    if (!visible) {
        window_->hide();
        return;
    }
    // A modal window off every screen would hold every window with nothing left to click.
    placeOnTheScreens(*window_.get());
    window_->show();
    window_->raise();
}

void FX_AbsAppDialog::show()
{
    // The refresh comes first, so the window appears with current contents.
    updateUI();
    setVisible(true);
}

// --- the colour dialog ---

namespace {

// One colour to click; the current one is ringed.
class FxSwatch final : public QAbstractButton {
public:
    explicit FxSwatch(const QColor& colour)
        : colour_(colour)
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(24, 24);
    }
    const QColor& colour() const { return colour_; }
    void current(bool on)
    {
        current_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nested fills make the frame. On the 24-pixel current swatch, black shows for 2 pixels,
        // white for 2 more, and the colour fills the inner 16 × 16. Any other swatch has a 2-pixel
        // grey edge around 20 × 20.
        QPainter p(this);
        p.fillRect(rect(), current_ ? QColor(0, 0, 0) : QColor(128, 128, 128));
        const int ring = current_ ? 3 : 1;
        if (current_)
            p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(255, 255, 255));
        p.fillRect(rect().adjusted(ring + 1, ring + 1, -ring - 1, -ring - 1), colour_);
    }

private:
    QColor colour_;
    bool current_ = false;
};

} // namespace

const QList<QColor>& FX_VnlColorDialog::swatchColors()
{
    // Built once, on first use: 8 greys, then 5 shades of 8 hues (0 to 315 in steps of 45), 48 in
    // all.
    static const QList<QColor> colours = [] {
        QList<QColor> out;
        for (int grey : { 0, 36, 73, 109, 146, 182, 219, 255 })
            out.append(QColor(grey, grey, grey));
        const int shades[][2] = { { 255, 255 }, { 255, 191 }, { 255, 128 }, { 128, 255 }, { 64, 255 } };
        for (const auto& shade : shades)
            for (int hue = 0; hue < 360; hue += 45)
                out.append(QColor::fromHsv(hue, shade[0], shade[1]).toRgb());
        return out;
    }();
    return colours;
}

FX_VnlColorDialog::FX_VnlColorDialog(AbsAppMainWindow* owner, FX_ColorComboI* colorCombo)
    : FX_AbsAppDialog(owner, 2000, 300, 233, 322, QStringLiteral("VarnelColorDialog"))
    , colorCombo_(colorCombo)
{
    setModal(true);
    auto* grid = new QGridLayout(window());
    grid->setSpacing(3);
    grid->setContentsMargins(8, 8, 8, 8);
    const auto& colours = swatchColors();
    for (int i = 0; i < colours.size(); ++i) {
        auto* swatch = new FxSwatch(colours[i]);
        // Eight to a row: index 47 lands in row 5, column 7.
        grid->addWidget(swatch, i / 8, i % 8);
        swatches_.append(swatch);
        QObject::connect(swatch, &QAbstractButton::clicked, events(),
            [this, c = colours[i]] { fxGuarded("colour pick", [&] { picked(c); }); });
    }
    // Row 6 holds no swatch and takes the spare height, so the rows above stay together.
    grid->setRowStretch(6, 1);
    window()->escape = [this] { setVisible(false); };
    setColor(QColor(255, 255, 255));
}

FX_VnlColorDialog::~FX_VnlColorDialog()
{
    // The window may wait for deletion after this: its Escape calls back no more.
    if (FxDialogWindow* w = window())
        w->escape = nullptr;
}

void FX_VnlColorDialog::setColor(const std::optional<QColor>& color)
{
    color_.reset();
    for (const auto& button : swatches_) {
        auto* swatch = static_cast<FxSwatch*>(button.data());
        if (!swatch)
            continue;
        // An empty color_ means no match so far, so at most one swatch is marked. The loop still
        // runs on to unmark the others. Alpha plays no part, as rgb() leaves it out.
        const bool match = color && !color_ && swatch->colour().rgb() == color->rgb();
        swatch->current(match);
        if (match)
            color_ = swatch->colour();
    }
}

void FX_VnlColorDialog::picked(const QColor& color)
{
    // The window is hidden before the combo is told, so its handler does not run behind a modal
    // dialog.
    setColor(color);
    setVisible(false);
    if (colorCombo_)
        colorCombo_->colorDialogColorSelected(color);
}

} // namespace varnel
