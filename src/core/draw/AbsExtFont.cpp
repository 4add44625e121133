#include "draw/AbsExtFont.h"

namespace varnel {

AbsExtFont::AbsExtFont(QString fileName, QString fullPath, QString fontName, QString source, QByteArray loadStream,
                       bool embedded)
    : fileName_(std::move(fileName))
    , fullPath_(std::move(fullPath))
    , fontName_(std::move(fontName))
    , source_(std::move(source))
    , loadStream_(std::move(loadStream))
    , embedded_(embedded)
{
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
