#pragma once

#include "draw/AbsExtFont.h"

namespace varnel {

// One row of the operating-system font table: the face's display name and its file in the
// system fonts folder. The inherited record fields stay empty.
class VnlFontSpec final : public AbsExtFont {
public:
    VnlFontSpec(QString displayName, QString fontFile)
        : fontFile_(std::move(fontFile))
        , displayName_(std::move(displayName))
    {
    }

    const QString& fontFile() const { return fontFile_; }
    const QString& displayName() const { return displayName_; }

    // displayName, a blank, fontFile; no line end.
    void toString(TabbedStream& stream) const override
    {
        stream.write(displayName_);
        stream.write(" ");
        stream.write(fontFile_);
    }
    using VnlObj::toString;
    QString shortName() const override { return QStringLiteral("VnlFontSpec"); }

private:
    QString fontFile_;
    QString displayName_;
};

} // namespace varnel
