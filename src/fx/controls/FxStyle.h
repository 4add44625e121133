#pragma once

#include <QProxyStyle>

namespace varnel {

// The application's style: the platform's own, except that the menu bar's and the tool bars'
// overflow arrows are read when first drawn. Qt reads them when each menu bar is made, and that
// first read loads and probes every image-format plugin before the first frame.
class FxStyle final : public QProxyStyle {
public:
    FxStyle() = default;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    // Makes it the application's style once; a later call (another window in the same process)
    // leaves the style as it is.
    static void install();
};

} // namespace varnel
