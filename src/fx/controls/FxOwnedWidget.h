#pragma once

#include <QPointer>
#include <QWidget>

namespace varnel {

// The one top widget of an interface element. While the element is in the tree the widget has a
// Qt parent (a tab pane, the window's centre) and lives in the widget tree; taken out, it is
// hidden and parentless and only the element holds it. When the element dies the widget goes
// with it: hidden and unparented at once, deleted on the next pass of the event loop (an element
// may die inside a signal of a widget near it). A widget its Qt parent already deleted is left
// alone.
template <class W>
class FxOwnedWidget final {
public:
    explicit FxOwnedWidget(W* widget)
        : widget_(widget)
    {
    }
    ~FxOwnedWidget()
    {
        if (!widget_)
            return;
        widget_->hide();
        widget_->setParent(nullptr);
        widget_->deleteLater();
    }
    FxOwnedWidget(const FxOwnedWidget&) = delete;
    FxOwnedWidget& operator=(const FxOwnedWidget&) = delete;

    W* get() const { return widget_.data(); }
    W* operator->() const { return widget_.data(); }
    explicit operator bool() const { return !widget_.isNull(); }

    // Taken out of the widget tree: hidden, without a parent, held here alone.
    void detach() const
    {
        if (!widget_)
            return;
        widget_->hide();
        widget_->setParent(nullptr);
    }

private:
    QPointer<W> widget_;
};

} // namespace varnel
