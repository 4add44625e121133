#include "controls/FxInterfaceFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace varnel::FxInterfaceFont {

namespace {

constexpr int pixelSize = 12;

} // namespace

QFont font()
{
    QFont f;
    f.setFamilies({ QStringLiteral("Arimo"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    return f;
}

QFont bold(double size)
{
    QFont f = font();
    f.setBold(true);
    // A size from no sane caller keeps the face's own.
    if (std::isfinite(size) && size >= 1 && size <= 1000)
        f.setPixelSize(int(std::lround(size)));
    return f;
}

void useForApplication()
{
    QApplication::setFont(font());
}

int fittingWidth(const QLabel& label, int width)
{
    const int margins = label.contentsMargins().left() + label.contentsMargins().right() + 2 * label.margin();
    return std::max(width, label.fontMetrics().horizontalAdvance(label.text()) + margins);
}

} // namespace varnel::FxInterfaceFont
