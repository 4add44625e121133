#include "base/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

RegularFileRead RegularFileRead::read(const QString& path, qint64 cap)
{
    RegularFileRead result;
    // Nothing but a regular file is opened (a device may act on its open), and the file the open
    // gave is checked again.
    const QByteArray name = QFile::encodeName(path);
    struct stat named { };
    if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return result;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return result;
    }
    result.status = Status::ReadFailed;
    if (st.st_size <= cap) {
        QByteArray bytes;
        bytes.resize(static_cast<qsizetype>(st.st_size));
        qsizetype done = 0;
        bool ok = true;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false; // shorter than it said, or a read error
                break;
            }
            done += n;
        }
        if (ok) {
            result.status = Status::Read;
            result.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

} // namespace varnel
