#pragma once

#include <QString>

namespace varnel {

// The last steps every write that replaces a file shares (saves and exports): the new file is
// complete in a temporary beside the target, then one rename puts it in place, so a failure
// leaves the old file as it was.

// Flushes a file or a folder to disk; false when that fails.
bool syncPath(const QString& path, bool folder);
// Removes the hidden temporary ours in folder and what libzip left of its own ("ours.XXXXXX").
void removeTemporaries(const QString& folder, const QString& ours);
// Puts the finished temporary over the target: the old file's permission bits, the bytes on
// disk, one rename, then the folder on disk. False (E043 logged) when the sync or the rename
// fails; the temporary is then still there.
bool moveOver(const QString& tempPath, const QString& finalPath, const QString& folder);

} // namespace varnel
