#pragma once

#include <QString>

namespace varnel {

// The identifier of a page object: its kind prefix, "-" and a random (version 4) UUID in its
// standard lower-case text form ("rect-3f2b...", 36 characters after the hyphen). Two calls never
// answer the same text in practice, so pasted parts never share an identifier with their source.
QString newPartIdentifier(const QString& prefix);

} // namespace varnel
