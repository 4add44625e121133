/*
 * Holds a font face's names and its bytes, which are either given at construction or fetched by a
 * loader on first use. Both kinds are read through loadStream.
 */
#include "draw/AbsExtFont.h"

namespace varnel {

AbsExtFont::AbsExtFont(QString fileName, QString fullPath, QString fontName, QString source, QByteArray loadStream,
                       bool embedded)
    : AbsExtFont(std::move(fileName), std::move(fullPath), std::move(fontName), std::move(source), StreamLoader(),
                 embedded)
{
    // The delegated constructor left the loader empty, so loadStream finds nothing to run and
    // answers these bytes.
    stream_->bytes = std::move(loadStream);
}

AbsExtFont::AbsExtFont(QString fileName, QString fullPath, QString fontName, QString source, StreamLoader loader,
                       bool embedded)
    : fileName_(std::move(fileName))
    , fullPath_(std::move(fullPath))
    , fontName_(std::move(fontName))
    , source_(std::move(source))
    , embedded_(embedded)
{
    stream_->loader = std::move(loader);
}

const QByteArray& AbsExtFont::loadStream() const
{
    Stream& s = *stream_;
    // Concurrent first callers wait here until the bytes are in place; if the loader throws, the
    // flag stays unset and the next call tries again.
    std::call_once(s.loaded, [&s] {
        if (s.loader) {
            s.bytes = s.loader();
            // Dropping the loader releases whatever it captured.
            s.loader = nullptr;
        }
    });
    return s.bytes;
}

void AbsExtFont::printLine(TabbedStream& stream) const
{
    stream.writeCR(QStringLiteral("Font Name:    ") + fontName_);
    stream.writeCR(QStringLiteral("Source:       ") + source_);
    stream.write("Is Embedded:  ");
    stream.writeBooleanCR(embedded_);
    stream.writeCR(QStringLiteral("File Name:    ") + fileName_);
    stream.writeCR(QStringLiteral("Full Path:    ") + fullPath_);
}

} // namespace varnel
