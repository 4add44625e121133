#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

namespace varnel::icons {

// Our own icon set: every file the interface loads from the icons folder, drawn here with
// QPainter, unantialiased, on the fixed palette below, with no font, so the pictures never
// depend on the machine that draws them.

// The file names, each once, the logo last.
const QStringList& iconFileNames();
// The logo the main window shows as its window icon.
QString logoFileName();

// The size a name gives: 16, 17, 18, 24, 25 or 72 square after the last such number in it;
// 17 square without one; the separators 5, 6 or 7 wide and 17 high; the logo 64 square.
QSize iconSize(const QString& fileName);

// The opaque colours every icon is drawn with (the GIF's index 0 is the transparent ground).
const QList<QRgb>& iconPalette();

// The picture of a file name, ARGB, transparent where nothing is drawn; a null image for a name
// not in the set.
QImage drawIcon(const QString& fileName);

} // namespace varnel::icons
