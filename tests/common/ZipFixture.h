#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <utility>
#include <vector>

namespace varnel::testing {

// A zip archive written to a temporary file from (entry name, bytes) pairs in order, then
// opened read-only for as long as the fixture lives.
class ZipFixture final {
public:
    explicit ZipFixture(const std::vector<std::pair<QString, QByteArray>>& entries)
    {
        path_ = dir_.path() + QStringLiteral("/doc.vnl");
        int error = 0;
        zip_t* out = zip_open(path_.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!out)
            return;
        for (const auto& [name, bytes] : entries) {
            kept_.push_back(bytes); // libzip reads the buffer at close
            zip_source_t* src = zip_source_buffer(out, kept_.back().constData(), kept_.back().size(), 0);
            if (src && zip_file_add(out, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0)
                zip_source_free(src);
        }
        if (zip_close(out) != 0) {
            zip_discard(out);
            return;
        }
        archive_ = zip_open(path_.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    }
    ~ZipFixture()
    {
        if (archive_)
            zip_discard(archive_);
    }
    ZipFixture(const ZipFixture&) = delete;
    ZipFixture& operator=(const ZipFixture&) = delete;

    zip_t* archive() const { return archive_; }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::vector<QByteArray> kept_;
    zip_t* archive_ = nullptr;
};

} // namespace varnel::testing
