#pragma once

#include <QByteArray>
#include <QString>

namespace varnel {

// The whole of a regular file read at once, for files from outside (faces, export settings).
// It is opened without blocking, so a FIFO never holds the caller up, and it must be a regular
// file of at most cap bytes.
struct RegularFileRead {
    enum class Status {
        Read,
        NotOpened,  // missing, not openable (no permission) or no regular file (a folder, a FIFO)
        ReadFailed, // opened, but larger than the cap, shorter than it said, or a read error
    };

    Status status = Status::NotOpened;
    QByteArray bytes; // only with Read

    bool ok() const { return status == Status::Read; }

    static RegularFileRead read(const QString& path, qint64 cap);
};

} // namespace varnel
