/*
 * Draws each listed icon, encodes it as GIF and writes it into the given folder, stopping at the
 * first failure.
 */
#include "GifWriter.h"
#include "IconArt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

// Draws every icon into the folder given (the repository's resources/icons when regenerating).
int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform when built; a value already
    // set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has by now removed its own options, such as -platform, from argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnel_icons OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : varnel::icons::iconFileNames()) {
        const auto bytes
            = varnel::icons::writeGif(varnel::icons::drawIcon(name), varnel::icons::iconPalette());
        QFile file(out.filePath(name));
        // A short write also fails; icons already written stay.
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
