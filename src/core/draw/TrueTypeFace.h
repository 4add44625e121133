#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnel {

// What the registry reads of a face file itself, before the toolkit sees it. Face files come
// from folders and documents: every offset is checked against the bytes.
namespace TrueTypeFace {

// Face files above this size are refused unread.
inline constexpr qint64 maxFileSize = qint64(64) * 1024 * 1024;

// The name a face is registered under: the full name of its `name` table (id 4), else its
// family and style (ids 1 and 2) joined by a blank. Windows (Unicode, US English first),
// Unicode and Macintosh Roman records are read. None for bytes that are no single sfnt face,
// or a name table that points outside them, or no usable name.
std::optional<QString> faceName(const QByteArray& face);

} // namespace TrueTypeFace

} // namespace varnel
