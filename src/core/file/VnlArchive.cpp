#include "file/VnlArchive.h"

#include <QFile>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

const VnlArchive::Limits& VnlArchive::defaultLimits()
{
    static const Limits limits;
    return limits;
}

VnlArchive::VnlArchive(zip* z, QByteArray bytes, const Limits& limits)
    : zip_(z)
    , bytes_(std::move(bytes))
    , limits_(limits)
{
}

VnlArchive::~VnlArchive()
{
    if (zip_)
        zip_discard(zip_); // opened read-only: nothing to write back
}

namespace {

void tell(VnlArchive::OpenFailure* why, int zipError)
{
    if (why)
        *why = zipError == ZIP_ER_EXISTS ? VnlArchive::OpenFailure::NameTwice : VnlArchive::OpenFailure::NoArchive;
}

} // namespace

std::unique_ptr<VnlArchive> VnlArchive::openFile(const QString& path, const Limits& limits, OpenFailure* why)
{
    int error = 0;
    tell(why, 0);
    // Only a regular file (after links) is an archive: opening a FIFO for reading would block
    // until a writer came, and a device would be read without end. The check is made on the very
    // descriptor libzip then reads, opened without blocking, so the path cannot change between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    zip* z = zip_fdopen(fd, ZIP_CHECKCONS, &error);
    if (!z) {
        ::close(fd);
        tell(why, error);
        return nullptr;
    }
    std::unique_ptr<VnlArchive> archive(new VnlArchive(z, QByteArray(), limits));
    return archive->list() ? std::move(archive) : nullptr;
}

std::unique_ptr<VnlArchive> VnlArchive::openBytes(QByteArray bytes, const Limits& limits, OpenFailure* why)
{
    tell(why, 0);
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays in the object, which outlives the archive reading it.
    std::unique_ptr<VnlArchive> archive(new VnlArchive(nullptr, std::move(bytes), limits));
    zip_source_t* source = zip_source_buffer_create(archive->bytes_.constData(),
        static_cast<zip_uint64_t>(archive->bytes_.size()), 0, &error);
    if (source) {
        archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!archive->zip_) {
            tell(why, zip_error_code_zip(&error));
            zip_source_free(source);
        }
    }
    zip_error_fini(&error);
    if (!archive->zip_)
        return nullptr;
    return archive->list() ? std::move(archive) : nullptr;
}

bool VnlArchive::list()
{
    const zip_int64_t n = zip_get_num_entries(zip_, 0);
    if (n < 0 || n > limits_.entries)
        return false;
    entries_.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return false;
        Entry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.index = static_cast<uint64_t>(i);
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : UINT64_MAX;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        Named& named = byName_[entry.name];
        if (named.count++ == 0)
            named.first = entries_.size();
        entries_.push_back(std::move(entry));
    }
    return true;
}

int VnlArchive::count(const QString& name) const
{
    const auto it = byName_.constFind(name);
    return it == byName_.cend() ? 0 : it->count;
}

const VnlArchive::Entry* VnlArchive::find(const QString& name) const
{
    const auto it = byName_.constFind(name);
    return it == byName_.cend() ? nullptr : &entries_[it->first];
}

std::optional<QByteArray> VnlArchive::read(const QString& name, int64_t cap)
{
    if (count(name) != 1)
        return std::nullopt; // missing, or two entries that could each be meant
    const Entry& entry = *find(name);
    if (entry.size > static_cast<uint64_t>(cap)
        || entry.size > static_cast<uint64_t>(limits_.totalBytes - totalRead_))
        return std::nullopt;
    if (entry.size > static_cast<uint64_t>(limits_.ratioFloor)
        && (entry.compressedSize == 0 || entry.size / entry.compressedSize >= static_cast<uint64_t>(limits_.ratio)))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(zip_, entry.index, 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(entry.size));
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, static_cast<zip_uint64_t>(bytes.size() - done));
        if (n <= 0) {
            ok = false; // shorter than its directory says, or damaged
            break;
        }
        done += static_cast<qsizetype>(n);
    }
    char probe = 0;
    // Reading on to the end also checks the CRC.
    if (ok && zip_fread(file, &probe, 1) != 0)
        ok = false; // longer than its directory says, or a bad checksum
    if (zip_fclose(file) != 0)
        ok = false;
    totalRead_ += static_cast<int64_t>(entry.size);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace varnel
