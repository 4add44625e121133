#pragma once

// The entry points of the readers of outside bytes this library owns, shared by the libFuzzer
// programs (fuzz/, clang only) and the corpus replays the tests run. Each takes any bytes and
// must answer without crashing, hanging or growing without bound.

#include "base/XmlText.h"
#include "draw/AbsClipboard.h"
#include "draw/FontArchive.h"
#include "draw/TrueTypeFace.h"
#include "text/TokenPacket.h"

#include <QByteArray>

#include <zip.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace varnel::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Opens `bytes` as a zip archive read from memory and hands it to `use`; nothing when the bytes
// are no archive.
template <class Use>
void withArchive(const QByteArray& bytes, Use use)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        zip_error_fini(&error);
        return;
    }
    use(archive);
    zip_discard(archive);
    zip_error_fini(&error);
}

inline int fontFace(const uint8_t* data, size_t size)
{
    (void)TrueTypeFace::faceName(bytesOf(data, size));
    return 0;
}

inline int fontArchive(const uint8_t* data, size_t size)
{
    withArchive(bytesOf(data, size), [](zip_t* archive) { (void)FontArchive::read(archive); });
    return 0;
}

// Plain text another program put on the clipboard, read as UTF-8 (bad sequences included) and as
// UTF-16 (unpaired surrogates included), parsed into a packet and written out again. The packet
// holds nothing a save would rewrite: what is pasted is what the file keeps.
inline int clipboardText(const uint8_t* data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QString texts[] = {QString::fromUtf8(bytes),
                             QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2)};
    for (const QString& text : texts)
        if (const auto packet = AbsClipboard::constructPacketFromString(text)) {
            const QString plain = AbsClipboard::plainText(*packet);
            if (XmlText::withoutRewritten(plain) != plain)
                std::abort();
        }
    return 0;
}

} // namespace varnel::fuzz
