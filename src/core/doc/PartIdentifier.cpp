#include "doc/PartIdentifier.h"

#include <QUuid>

namespace varnel {

QString newPartIdentifier(const QString& prefix)
{
    // QUuid writes hexadecimal digits in lower case; createUuid draws a random, version 4 UUID.
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace varnel
