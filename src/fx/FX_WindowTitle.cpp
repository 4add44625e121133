/*
 * Doubles each "[*]" in a copy: "a[*].txt" becomes "a[*][*].txt".
 */
#include "FX_WindowTitle.h"

namespace varnel {

QString fxWindowTitleText(const QString& title)
{
    QString text = title;
    return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace varnel
