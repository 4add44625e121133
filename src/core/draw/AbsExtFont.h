#pragma once

#include "base/VnlObj.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace varnel {

// One registered face: where it came from and the name it is registered under. Records are
// built once by a loader and never change afterwards, so the maps and every caller share them
// (`std::shared_ptr<const AbsExtFont>`).
//
// `loadStream` holds the face's own bytes: the toolkit cannot find a face by its full name, so
// whoever measures or draws with the face builds it from these bytes, and a writer stores these
// same bytes (never a file that may have changed since). A record made with a loader reads them on the first call of
// `loadStream` (from any thread, once): start-up then reads a face's name, not its megabytes.
class AbsExtFont : public VnlObj {
public:
    // The four source names.
    static QString packagedSource() { return QStringLiteral("VARNEL_PACKAGED_FONT"); }
    static QString userSource() { return QStringLiteral("USER_SUPPLIED_Font"); }
    static QString osSource() { return QStringLiteral("OS_NATIVE_FONT"); }
    static QString embeddedSource() { return QStringLiteral("EMBEDDED_FONT"); }

    AbsExtFont() = default;
    AbsExtFont(QString fileName, QString fullPath, QString fontName, QString source, QByteArray loadStream,
               bool embedded);
    using StreamLoader = std::function<QByteArray()>;
    AbsExtFont(QString fileName, QString fullPath, QString fontName, QString source, StreamLoader loader,
               bool embedded);

    // The file's own name (packaged, user), the table's file name (operating system) or the
    // whole zip entry name, folder included (document).
    const QString& fileName() const { return fileName_; }
    // The absolute path (packaged, user), system fonts folder + "/" + file (operating system),
    // or "Zip Stream" (document).
    const QString& fullPath() const { return fullPath_; }
    const QString& fontName() const { return fontName_; }
    const QString& source() const { return source_; }
    const QByteArray& loadStream() const;
    bool embedded() const { return embedded_; }

    static QString zipStreamPath() { return QStringLiteral("Zip Stream"); }

    void printLine(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("AbsExtFont"); }

private:
    QString fileName_;
    QString fullPath_;
    QString fontName_;
    QString source_;
    struct Stream {
        std::once_flag loaded;
        StreamLoader loader;
        QByteArray bytes;
    };
    std::shared_ptr<Stream> stream_ = std::make_shared<Stream>();
    bool embedded_ = false;
};

} // namespace varnel
