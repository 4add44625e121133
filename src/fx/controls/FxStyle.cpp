/*
 * Wraps the platform style so that the two tool bar extension arrows are looked up late. For these
 * standardIcon returns an icon backed by a LazyStandardIcon, which asks the base style only when
 * Qt first wants a picture or a size. Other icons go straight to QProxyStyle.
 */
#include "controls/FxStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace varnel {
namespace {

// An icon of the base style, asked for at its first use.
class LazyStandardIcon final : public QIconEngine {
public:
    LazyStandardIcon(QStyle* base, QStyle::StandardPixmap which)
        : base_(base)
        , which_(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; } // the overflow arrows always have a picture
    QString key() const override { return QStringLiteral("LazyStandardIcon"); }
    // A copy made after the first use carries the loaded icon along; one made before loads its
    // own.
    QIconEngine* clone() const override { return new LazyStandardIcon(*this); }

private:
    const QIcon& icon()
    {
        // The result is kept even when the base style is already gone, so an empty icon then stays
        // empty.
        if (!icon_)
            icon_ = base_ ? base_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    // Cleared by Qt when the style is deleted, since an icon can outlive the style it came from.
    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon FxStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // The QIcon takes ownership of the engine.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new LazyStandardIcon(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

void FxStyle::install()
{
    // QApplication takes ownership of the new style and deletes the one it replaces, so nothing is
    // freed here.
    if (!dynamic_cast<FxStyle*>(QApplication::style()))
        QApplication::setStyle(new FxStyle);
}

} // namespace varnel
