#pragma once

#include "draw/AbsExtFont.h"

#include <memory>
#include <vector>

namespace varnel {

class VnlFontSpec;

// The record every font loader builds; it adds nothing to the core's record.
class FX_ExtFont : public AbsExtFont {
public:
    using AbsExtFont::AbsExtFont;
    QString shortName() const override { return QStringLiteral("FX_ExtFont"); }
};

// Holds the built-in table of operating-system faces; never made.
class FX_WindowsFont final : public FX_ExtFont {
public:
    FX_WindowsFont() = delete;

    // The 112 rows in table order, new rows on every call.
    static std::vector<std::shared_ptr<VnlFontSpec>> allWindowsFontSpecList();
};

} // namespace varnel
