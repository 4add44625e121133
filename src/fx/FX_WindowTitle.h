#pragma once

#include <QString>

namespace varnel {

// What a top-level window hands QWidget::setWindowTitle so that Qt shows the title whole. Qt
// reads "[*]" in a title as the place of its modified mark and drops it; the title holds paths
// of the user's files, which may contain it. Each "[*]" is doubled, which Qt shows as one.
QString fxWindowTitleText(const QString& title);

} // namespace varnel
