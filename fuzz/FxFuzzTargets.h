#pragma once

// The front end's readers of outside bytes: pictures and the faces a document stores. They
// need a running QGuiApplication.

#include "FuzzTargets.h"

#include "FX_FontManager.h"
#include "VnlFxImage.h"

#include "base/FileDesc.h"

#include <QGuiApplication>

namespace varnel::fuzz {

// The application object a fuzzing program keeps for its whole run.
inline void startApplication(int* argc, char*** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

inline int image(const uint8_t* data, size_t size)
{
    if (const auto picture = VnlFxImage::fromBytes(bytesOf(data, size))) {
        picture->preSerlialize();
        picture->postSerialize();
    }
    return 0;
}

inline int documentFonts(const uint8_t* data, size_t size)
{
    withArchive(bytesOf(data, size), [](zip_t* archive) {
        FX_FontManager fonts;
        fonts.loadEmbeddedFonts(FileDesc(QStringLiteral("/"), QStringLiteral("fuzz"), QStringLiteral("vnl")), archive);
        for (const QString& name : fonts.getEmbeddedFontNames())
            (void)fonts.widthMetrics(name, 12.0, QStringLiteral("Fuzz \u00e9\u4e00"));
    });
    return 0;
}

} // namespace varnel::fuzz
