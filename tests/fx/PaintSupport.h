#pragma once

#include "geom/Transform.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace varnel::testing {

// A colour as the pixel reads give it, comparable and printable.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb white { 255, 255, 255 };

inline Rgb at(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return { c.red(), c.green(), c.blue() };
}

// How many pixels of the area have the colour.
inline int countOf(const QImage& image, const QRect& area, Rgb color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += at(image, x, y) == color;
    return n;
}

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// dpp, reduction and zoom 1, device scale 1.
inline std::shared_ptr<Transform> unitTransform()
{
    return std::make_shared<Transform>(1.0, 1.0, 1.0, 1.0, 0.1, 1.0, 1.0);
}

// Where painted images are saved for a person to look at.
inline QString paintedImagePath(const QString& name)
{
    return QDir::tempPath() + QStringLiteral("/varnel-painted-") + name + QStringLiteral(".png");
}

// Saves the image when the running test has failed, so that the failure can be looked at.
inline void keepIfFailed(const QImage& image, const QString& name)
{
    if (::testing::Test::HasFailure()) {
        const QString path = paintedImagePath(name);
        image.save(path);
        ADD_FAILURE() << "painted image kept at " << path.toStdString();
    }
}

} // namespace varnel::testing
