#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct zip;

namespace varnel {

// A document file opened read-only, as an open reads it. The archive comes from outside and is not trusted: its central directory is listed
// once when it opens, and every entry is read whole into memory within the limits, so a lying
// size, a bad checksum or a zip bomb is a refused read, never an allocation the file chose.
//
// The archive is closed when the object dies, on every path.
class VnlArchive final {
public:
    // Bounds of one open; tests shrink them.
    struct Limits {
        int64_t entries = 20000;
        int64_t contentBytes = int64_t(128) * 1024 * 1024;
        int64_t imageBytes = int64_t(64) * 1024 * 1024;
        int64_t fontBytes = int64_t(64) * 1024 * 1024;
        int64_t totalBytes = int64_t(1024) * 1024 * 1024;
        // Uncompressed over compressed size, checked for entries above ratioFloor bytes.
        int64_t ratio = 1000;
        int64_t ratioFloor = int64_t(1024) * 1024;
    };

    struct Entry {
        QString name;
        uint64_t index = 0;
        uint64_t size = 0;
        uint64_t compressedSize = 0;
    };

    static const Limits& defaultLimits();

    // Why an archive did not open.
    enum class OpenFailure { NoArchive, NameTwice };

    // None when the file is missing, is no zip archive, is inconsistent or lists more entries
    // than the limits allow (NoArchive), or lists one name twice (NameTwice).
    static std::unique_ptr<VnlArchive> openFile(
        const QString& path, const Limits& limits = defaultLimits(), OpenFailure* why = nullptr);
    static std::unique_ptr<VnlArchive> openBytes(
        QByteArray bytes, const Limits& limits = defaultLimits(), OpenFailure* why = nullptr);

    ~VnlArchive();
    VnlArchive(const VnlArchive&) = delete;
    VnlArchive& operator=(const VnlArchive&) = delete;

    // The central directory in its order.
    const std::vector<Entry>& entries() const { return entries_; }
    // How many entries carry exactly this name.
    int count(const QString& name) const;
    // The first entry of that name; none when there is none.
    const Entry* find(const QString& name) const;
    // The bytes of the entry of that name, read whole: none when it is missing, listed twice,
    // larger than cap, compressed past the ratio, past the total of this open, shorter or longer
    // than the directory says, or failing its checksum.
    std::optional<QByteArray> read(const QString& name, int64_t cap);

    const Limits& limits() const { return limits_; }
    // For the font registry, which scans the stored faces itself.
    zip* handle() const { return zip_; }

private:
    VnlArchive(zip* z, QByteArray bytes, const Limits& limits);
    bool list();

    zip* zip_;
    QByteArray bytes_; // the archive opened from memory reads these
    Limits limits_;
    std::vector<Entry> entries_;
    // Per name, the first entry's position in entries_ and how many carry it: a file may hold
    // thousands of entries and the reader looks one up per picture.
    struct Named {
        size_t first = 0;
        int count = 0;
    };
    QHash<QString, Named> byName_;
    int64_t totalRead_ = 0;
};

} // namespace varnel
