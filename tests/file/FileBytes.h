#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace varnel::testing {

// A file's bytes, or none when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace varnel::testing
