#pragma once

// The front end's readers of outside bytes: pictures, icon files, the faces a document stores
// and whole documents with both. They need a running QGuiApplication.

#include "FuzzTargets.h"
#include "ReaderFuzzTargets.h"

#include "FX_FontManager.h"
#include "FontRegistry.h"
#include "VnlFxFactory.h"
#include "VnlFxImage.h"
#include "controls/FX_Icons.h"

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

// An icon file of the resources folder, which may be damaged.
inline int icon(const uint8_t* data, size_t size)
{
    (void)FX_Icons::readIconBytes(bytesOf(data, size));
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

// A whole document opened through the application's factory, so its faces and pictures meet
// the toolkit's loaders. The faces a document loads stay registered for the process: each run
// drops them again, so a long run stays bounded.
inline int fxDocument(const uint8_t* data, size_t size)
{
    const int result = openDocument(data, size, std::make_shared<VnlFxFactory>());
    FontRegistry::instance().documentFaces.clear();
    FontRegistry::instance().faceLoaded();
    return result;
}

} // namespace varnel::fuzz
