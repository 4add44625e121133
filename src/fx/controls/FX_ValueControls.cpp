#include "controls/FX_ValueControls.h"

#include "FxGuard.h"

#include "ui/EventRecorder.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <functional>

namespace varnel {

// --- combo box ---

namespace {

// A combo whose list is made when it first opens: making every console combo's list at start-up
// cost more than the rest of the console.
class LazyListComboBox final : public QComboBox {
public:
    explicit LazyListComboBox(std::function<void(QAbstractItemView&)> firstOpen)
        : firstOpen_(std::move(firstOpen))
    {
    }

    // The size a bar gives the box where it has room; none: its contents'.
    QSize preferred;

    QSize sizeHint() const override { return preferred.isValid() ? preferred : QComboBox::sizeHint(); }

    void showPopup() override
    {
        if (firstOpen_) {
            const auto hook = std::move(firstOpen_);
            firstOpen_ = nullptr;
            hook(*view());
        }
        QComboBox::showPopup();
    }

protected:
    // A value that is no entry ("MIX", 11.3) is shown as the placeholder; drawn grey it would read
    // as a disabled control, so it takes the colour of the value's own text. Done here rather than
    // by a palette of each combo's own: the style keys its cached frames by palette, and a palette
    // per combo would draw every combo's frame afresh.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0 && !placeholderText().isEmpty())
            option.currentText = placeholderText();
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    std::function<void(QAbstractItemView&)> firstOpen_;
};

} // namespace

FX_AbsComboBoxAction::FX_AbsComboBoxAction(AbsAppMainWindow* owner, const QString& name,
    std::shared_ptr<FX_ImageView> icon, int32_t code, std::optional<QString> tooltipText, bool, int32_t level)
    : FX_AbsAction(owner, name, std::move(icon), code, std::move(tooltipText))
    , comboBox_(new LazyListComboBox([this](QAbstractItemView& view) { watchList(view); }))
    , iconLabel_(new QLabel)
{
    this->level(level);
    QComboBox* box = comboBox_.get();
    box->setFocusPolicy(Qt::NoFocus);
    box->setEditable(false);
    iconLabel_->setPixmap(this->icon()->imageView());

    auto* closed = new FxEventFilter([this](QObject*, QEvent* e) {
        if (e->type() == QEvent::KeyPress)
            pointerPick_ = false;
        return e->type() == QEvent::Wheel;
    });
    closed->setParent(events());
    box->installEventFilter(closed);
    QObject::connect(box, &QComboBox::activated, events(), [this](int) {
        if (!pointerPick_)
            return;
        pointerPick_ = false;
        actionPerformed({});
    });
}

void FX_AbsComboBoxAction::watchList(QAbstractItemView& view)
{
    // Qt picks on the release over a row of the open list, and also on Down+Return and the wheel
    // over the closed box. The release is seen here first (a later filter runs first), before
    // the list's own, which then sets the value and emits activated.
    auto* list = new FxEventFilter([this](QObject*, QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            pointerPick_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            pointerPick_ = false;
            break;
        default:
            break;
        }
        return false;
    });
    list->setParent(events());
    view.viewport()->installEventFilter(list);
    view.installEventFilter(list);
}

FX_AbsComboBoxAction::~FX_AbsComboBoxAction() = default;

void FX_AbsComboBoxAction::givingWidth(int width, int height)
{
    auto* box = static_cast<LazyListComboBox*>(comboBox_.get());
    box->preferred = QSize(width, height);
    box->setFixedHeight(height);
    box->setMaximumWidth(width);
    box->resize(width, height);
    box->updateGeometry();
}

void FX_AbsComboBoxAction::addItem(const QString& text)
{
    comboBox_->addItem(text);
}

void FX_AbsComboBoxAction::addItems(const QStringList& texts)
{
    comboBox_->addItems(texts);
}

int FX_AbsComboBoxAction::getItemCount() const
{
    return comboBox_->count();
}

void FX_AbsComboBoxAction::removeAllItems()
{
    comboBox_->clear();
    comboBox_->setPlaceholderText(QString());
}

void FX_AbsComboBoxAction::setSelectedItem(const std::optional<QString>& item)
{
    QComboBox* box = comboBox_.get();
    const int at = item ? box->findText(*item, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    // A value that is no entry shows as the placeholder of the empty choice.
    box->setPlaceholderText(at < 0 && item ? *item : QString());
    box->setCurrentIndex(at);
}

std::optional<QString> FX_AbsComboBoxAction::getSelectedItem() const
{
    const QComboBox* box = comboBox_.get();
    if (box->currentIndex() >= 0)
        return box->currentText();
    if (!box->placeholderText().isEmpty())
        return box->placeholderText();
    return std::nullopt;
}

void FX_AbsComboBoxAction::setEnabled(bool enabled)
{
    comboBox_->setEnabled(enabled);
    iconLabel_->setEnabled(enabled);
}

// --- list box ---

QSize FxListView::sizeHint() const
{
    QSize hint = QListWidget::sizeHint();
    if (preferredWidth_ >= 0)
        hint.setWidth(preferredWidth_);
    return hint;
}

FX_AbsListBox::FX_AbsListBox(AbsAppMainWindow* owner, int32_t code)
    : FX_AbsAction(owner, QString(), nullptr, code, std::nullopt)
    , clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
          QGuiApplication::styleHints()->mouseDoubleClickDistance())
{
    auto* list = new FxListView;
    list->setFocusPolicy(Qt::NoFocus);
    control(list);
    auto* filter = new FxEventFilter([this, list](QObject*, QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* m = static_cast<QMouseEvent*>(e);
            clicks_.press(m->button(), m->timestamp(), m->position().toPoint());
            // Qt would clear the selection on empty space; the click keeps it.
            return !list->indexAt(m->position().toPoint()).isValid();
        }
        case QEvent::MouseButtonRelease:
            actionPerformed({ clicks_.count() });
            return false;
        default:
            return false;
        }
    });
    filter->setParent(events());
    list->viewport()->installEventFilter(filter);
}

FX_AbsListBox::~FX_AbsListBox() = default;

void FX_AbsListBox::logEvent(int32_t, int64_t, int32_t, const QString&, int32_t, int32_t)
{
    EventRecorder::printListboxData(
        5555, 5555, code(), selectedText_.value_or(QString()), level(), clickCount_);
}

// --- spinner ---

FxSpinBox::FxSpinBox()
{
    // Read-only on the box itself would stop the arrows too.
    lineEdit()->setReadOnly(true);
}

void FxSpinBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

FX_AbsSpinner::FX_AbsSpinner(AbsAppMainWindow* owner, int32_t code)
    : FX_AbsAction(owner, QStringLiteral(" Columns "), nullptr, code, std::nullopt)
    , spinner_(new FxSpinBox)
{
    FxSpinBox* box = spinner_.get();
    box->setRange(1, 1024);
    box->setSingleStep(1);
    box->setWrapping(false);
    box->setValue(1);
    box->setFocusPolicy(Qt::NoFocus);
    QObject::connect(box, &QSpinBox::valueChanged, events(), [this](int value) {
        const int old = last_;
        last_ = value;
        fxGuarded("spinner", [&] { changed(old, value); });
    });
}

FX_AbsSpinner::~FX_AbsSpinner() = default;

void FX_AbsSpinner::setValueQuietly(int32_t value)
{
    const QSignalBlocker quiet(spinner_.get());
    spinner_->setValue(value);
    last_ = spinner_->value();
}

void FX_AbsSpinner::addSpinnerToToolbar(QBoxLayout& box)
{
    box.addWidget(spinner_.get(), 0);
    spinner_->setFixedSize(120, 28);
}

} // namespace varnel
