#include "controls/FxInterfaceFont.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <map>

namespace varnel::FxInterfaceFont {

namespace {

constexpr int pixelSize = 12;

} // namespace

QFont font()
{
    // One font shared by every caller: copies share its resolved data, so a window of labels
    // looks the face up once instead of once per label. Fonts belong to the interface thread.
    static const QFont shared = [] {
        QFont f;
        f.setFamilies({ QStringLiteral("Arimo"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
        f.setStyleHint(QFont::SansSerif);
        // Labels and fields of the controls need no kerning or ligatures: without them Qt lays
        // out Latin text straight from the face's character map instead of shaping it, which
        // is most of the cost of the window's first paint. Scripts that need shaping keep it.
        f.setStyleStrategy(QFont::PreferNoShaping);
        f.setPixelSize(pixelSize);
        return f;
    }();
    return shared;
}

QFont bold(double size)
{
    // A size from no sane caller keeps the face's own.
    const int pixels = std::isfinite(size) && size >= 1 && size <= 1000 ? int(std::lround(size)) : pixelSize;
    // The console and bars use a handful of sizes: one shared font each.
    static std::map<int, QFont> made;
    auto found = made.find(pixels);
    if (found == made.end()) {
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(pixels);
        found = made.emplace(pixels, f).first;
    }
    return found->second;
}

void useForApplication()
{
    QApplication::setFont(font());
    // Until the event loop runs Qt tells no widget of a new application font: a window made
    // before (the main window is) would keep the platform's face, and so would every control
    // later put into it. They are told now, as Qt would tell them once running.
    QEvent changed(QEvent::ApplicationFontChange);
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &changed);
}

int fittingWidth(const QLabel& label, int width)
{
    // The label's own preferred width holds its text and its margins. QLabel keeps it, so the
    // text is laid out once for placing, fitting and the layouts' queries together.
    return std::max(width, label.sizeHint().width());
}

} // namespace varnel::FxInterfaceFont
