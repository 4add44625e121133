#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

namespace varnel {

// A widget (or a QAction) that an element owns. It is made without a Qt parent; the element's
// container puts it into a layout or a menu, whose Qt parent may then delete it first. When the
// element goes, the object goes too, hidden at once and deleted by the event loop: the element
// may be dropped inside the object's own signal (a Window-menu entry refreshes the menu that
// drops it).
template <class T> class FxOwned final {
public:
    FxOwned() = default;
    explicit FxOwned(T* object)
        : object_(object)
    {
    }
    ~FxOwned() { drop(); }
    FxOwned(const FxOwned&) = delete;
    FxOwned& operator=(const FxOwned&) = delete;

    // Drops the object held and holds another.
    void reset(T* object = nullptr)
    {
        drop();
        object_ = object;
    }

    T* get() const { return object_.data(); }
    T* operator->() const { return object_.data(); }
    explicit operator bool() const { return !object_.isNull(); }

private:
    void drop()
    {
        if (!object_)
            return;
        if constexpr (std::is_base_of_v<QWidget, T>)
            object_->hide();
        object_->deleteLater();
    }

    QPointer<T> object_;
};

// An event filter that hands each event to a function: true eats it.
class FxEventFilter final : public QObject {
public:
    explicit FxEventFilter(std::function<bool(QObject*, QEvent*)> filter)
        : filter_(std::move(filter))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*, QEvent*)> filter_;
};

} // namespace varnel
