#include "controls/FX_AbsAction.h"

#include "FxGuard.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/EventRecorder.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

#include <mutex>

namespace varnel {

// --- the action ---

FX_AbsAction::FX_AbsAction(AbsAppMainWindow* owner, const QString& name, std::shared_ptr<FX_ImageView> icon,
    int32_t code, std::optional<QString> tooltipText)
    : owner_(owner)
    , tooltipText_(std::move(tooltipText))
    , icon_(icon ? std::move(icon) : FX_ImageView::empty())
{
    this->name(name);
    // Right after the action: the boundary takes the next object id.
    boundary(std::make_shared<FxBoundary>());
    this->code(code);
}

FX_AbsAction::~FX_AbsAction() = default;

void FX_AbsAction::actionPerformed(const FxActionEvent& event)
{
    // A Window-menu entry is dropped by the refresh it runs: it lives on until the end here.
    const auto keep = weak_from_this().lock();
    AbsAppMainWindow* window = owner_;
    if (!window)
        return;
    std::lock_guard guard(window->uiGuard());
    fxGuarded("action", [&] {
        prePrintActionData();
        myActionPerformed(event);
        logEvent(4444, 5555, code(), QStringLiteral("XXXX"), level_, -88);
        if (AbsAppMainWindow* root = updateRoot())
            root->updateUI();
    });
}

bool FX_AbsAction::bookOpen() const
{
    return owner_ && owner_->bookOpen();
}

// --- the button action ---

namespace {

// Painted as a push button without its label, then the text drawn left-aligned. A style sheet
// would do the same, but puts the button under Qt's style-sheet style, matching rules on each
// size query and paint.
class FxLeftTextButton final : public QPushButton {
protected:
    void paintEvent(QPaintEvent*) override
    {
        fxGuarded("FxLeftTextButton::paintEvent", [&] {
            QStylePainter painter(this);
            QStyleOptionButton option;
            initStyleOption(&option);
            const QString text = option.text;
            option.text.clear();
            painter.drawControl(QStyle::CE_PushButton, option);
            const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
            const QRect area(4, contents.top(), std::max(0, contents.right() - 4 + 1), contents.height());
            painter.drawItemText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                isEnabled(), text, QPalette::ButtonText);
        });
    }
};

QAbstractButton* newButton(FX_AbsButtonAction::Kind kind)
{
    switch (kind) {
    case FX_AbsButtonAction::Kind::push:
        return new QPushButton;
    case FX_AbsButtonAction::Kind::pushLeftText:
        return new FxLeftTextButton;
    case FX_AbsButtonAction::Kind::check:
        return new QCheckBox;
    case FX_AbsButtonAction::Kind::radio:
        return new QRadioButton;
    case FX_AbsButtonAction::Kind::none:
        break;
    }
    return nullptr;
}

} // namespace

FX_AbsButtonAction::FX_AbsButtonAction(AbsAppMainWindow* owner, const QString& name,
    std::shared_ptr<FX_ImageView> icon, int32_t code, std::optional<QString> tooltipText, Kind kind)
    : FX_AbsAction(owner, name, std::move(icon), code, std::move(tooltipText))
    , button_(newButton(kind))
{
    QAbstractButton* b = button_.get();
    if (!b)
        return;
    b->setFocusPolicy(Qt::NoFocus);
    if (const QPixmap& picture = this->icon()->imageView(); !picture.isNull()) {
        b->setIcon(QIcon(picture));
        // Qt's default of 16 × 16 would shrink the larger pictures: they show at their own size.
        b->setIconSize(picture.deviceIndependentSize().toSize());
    }
    if (this->tooltipText())
        b->setToolTip(*this->tooltipText());
    QObject::connect(b, &QAbstractButton::clicked, events(), [this] { actionPerformed({}); });
}

QAction* FX_AbsButtonAction::makeMenuItem(const QString& text, bool checkable)
{
    auto* item = new QAction(text);
    item->setCheckable(checkable);
    item->setEnabled(!button_ || button_->isEnabled());
    QObject::connect(item, &QAction::triggered, events(), [this] { actionPerformed({}); });
    menuItem_.reset(item);
    return item;
}

void FX_AbsButtonAction::prePrintActionData()
{
    EventRecorder::printActionData(99999, 99999, code(), QString(), level());
}

void FX_AbsButtonAction::setEnabled(bool enabled)
{
    if (button_)
        button_->setEnabled(enabled);
    if (menuItem_)
        menuItem_->setEnabled(enabled);
}

void FX_AbsButtonAction::setSquare(int n)
{
    if (button_)
        button_->setFixedSize(n, n);
}

} // namespace varnel
