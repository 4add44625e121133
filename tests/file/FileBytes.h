#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace varnel::testing {

// Kept apart from the archive helpers: the front end's tests have their own, next to its faces.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace varnel::testing
