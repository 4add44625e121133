#pragma once

#include <QFont>

class QLabel;

namespace varnel::FxInterfaceFont {

// The face of the program's own controls, never of document text. The window, bars and console
// have fixed pixel sizes made for a face of Arial's metrics at 12 pixels: a wider face (DejaVu
// Sans, Qt's usual default here) or a size in points at 96 dpi clips their labels. Arimo comes
// with the packaged fonts; the other two share its metrics where it is missing.
QFont font();
// The interface face in bold at the given size, counted in pixels like every size of the layout.
QFont bold(double size);
// The application's font, so every control without a font of its own follows it.
void useForApplication();
// A label's width as given, or its preferred width (its text and margins) where that is wider.
int fittingWidth(const QLabel& label, int width);

} // namespace varnel::FxInterfaceFont
