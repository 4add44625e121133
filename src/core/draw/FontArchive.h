#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct zip;

namespace varnel {

// The faces a document file stores: entries whose name begins with "fonts/" (exact case) and
// ends with ".ttf" or ".TTF", sub-folders included. The archive comes from a file and is not
// trusted: a qualifying entry whose name is not "fonts/" followed by clean segments, that is
// larger than a face may be, that cannot be read whole or whose bytes carry no face name
// (`TrueTypeFace::faceName`) logs E047 once and is left out.
namespace FontArchive {

struct Entry {
    QString name; // the whole entry name
    QByteArray bytes;
    QString fontName; // the face's own name
};

// Whether the entry is a stored face at all (others are skipped without a word).
bool qualifies(const QString& entryName);
// "fonts/" and segments that are none of "", ".", ".." and hold no backslash, colon or
// control character.
bool isClean(const QString& entryName);

// The qualifying, readable faces in the archive's order, read whole.
std::vector<Entry> read(zip* archive);

} // namespace FontArchive

} // namespace varnel
