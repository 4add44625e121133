/*
 * Builds the fixed permission objects for the application, for text cells and for check boxes, and
 * finds the latter two by code. Each object sits in a function-local static, made on first use and
 * then shared, so two holders of the same permission hold the same pointer. The kinds pass their
 * named rights by position into the four flags of the base, and the access level adds a fifth flag
 * of its own.
 */
#include "expr/Security.h"

#include <array>

namespace varnel {

Security::Security(QString code, bool flag1, bool flag2, bool flag3, bool flag4)
    : flag1_(flag1)
    , flag2_(flag2)
    , flag3_(flag3)
    , flag4_(flag4)
    , code_(std::move(code))
{
}

// The cast drops the const that shared_from_this carries over from this const method. The object
// must already be owned by a shared_ptr, which holds for the ones made here with make_shared.
std::shared_ptr<CoreComponent> Security::newClone() const
{
    // Shared objects only: the copy of a permission is the permission.
    return std::const_pointer_cast<CoreComponent>(shared_from_this());
}

void Security::printMid(TabbedStream& stream) const
{
    stream.write(code_);
}

// --- access levels ---

AppSecurity::AppSecurity(Token, QString code, bool selectPages, bool selectParts, bool enterText, bool placeCaret,
                         bool overrideCells)
    : Security(std::move(code), selectPages, selectParts, enterText, placeCaret)
    , overrideCells_(overrideCells)
{
}

const std::shared_ptr<AppSecurity>& AppSecurity::full()
{
    static const auto level = std::make_shared<AppSecurity>(Token{}, QStringLiteral("Full"), true, true, true, true, true);
    return level;
}

const std::shared_ptr<AppSecurity>& AppSecurity::filler()
{
    // May type and place the caret but not select pages or parts. With the override off, the
    // cell's own permission still decides.
    static const auto level =
        std::make_shared<AppSecurity>(Token{}, QStringLiteral("Filler"), false, false, true, true, false);
    return level;
}

const std::shared_ptr<AppSecurity>& AppSecurity::reader()
{
    static const auto level =
        std::make_shared<AppSecurity>(Token{}, QStringLiteral("Reader"), false, false, false, false, false);
    return level;
}

// With the override on, even a null cell passes. Otherwise both sides must agree: "Filler" on
// "CS4" gives true through selectText, "Filler" on "CS3" gives false, and "Reader" gives false for
// any cell because it neither enters text nor places the caret.
bool AppSecurity::canSelectToken(const CellSecurity* cell) const
{
    if (overrideCells())
        return true;
    return (enterText() || placeCaret()) && cell && (cell->moveCaret() || cell->selectText());
}

// --- cells ---

CellSecurity::CellSecurity(Token, QString code, bool selectText, bool moveCaret, bool editText, bool visible)
    : Security(std::move(code), selectText, moveCaret, editText, visible)
{
}

namespace {

const std::array<std::shared_ptr<CellSecurity>, 6>& cellSecurities()
{
    using T = CellSecurity::Token;
    // The order matters in one place: the first entry is the default. "CS1" and "CS2" grant the
    // same rights, as do "CS4" and "CS6", yet they stay separate objects, so each keeps its own
    // code.
    static const std::array<std::shared_ptr<CellSecurity>, 6> all{
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS1"), true, true, true, true),
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS2"), true, true, true, true),
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS3"), false, false, false, true),
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS4"), true, false, false, true),
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS5"), false, false, false, false),
        std::make_shared<CellSecurity>(T{}, QStringLiteral("CS6"), true, false, false, true),
    };
    return all;
}

const std::array<std::shared_ptr<CheckboxSecurity>, 5>& checkboxSecurities()
{
    using T = CheckboxSecurity::Token;
    static const std::array<std::shared_ptr<CheckboxSecurity>, 5> all{
        std::make_shared<CheckboxSecurity>(T{}, QStringLiteral("CBS1"), true, true),
        std::make_shared<CheckboxSecurity>(T{}, QStringLiteral("CBS3"), true, true),
        std::make_shared<CheckboxSecurity>(T{}, QStringLiteral("CBS4"), false, true),
        std::make_shared<CheckboxSecurity>(T{}, QStringLiteral("CBS5"), false, false),
        std::make_shared<CheckboxSecurity>(T{}, QStringLiteral("CBS6"), false, true),
    };
    return all;
}

// Compares codes exactly and returns null when none matches, so "cs1" or an empty code finds
// nothing and the caller must handle that.
template <class List>
typename List::value_type find(const List& list, const QString& code)
{
    for (const auto& security : list) {
        if (security->code() == code)
            return security;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<CellSecurity> CellSecurity::securityForCode(const QString& code)
{
    return find(cellSecurities(), code);
}

const std::shared_ptr<CellSecurity>& CellSecurity::defaultSecurity()
{
    return cellSecurities()[0];
}

// --- check boxes ---

CheckboxSecurity::CheckboxSecurity(Token, QString code, bool clickable, bool visible)
    : Security(std::move(code), clickable, visible, false, false)
{
}

std::shared_ptr<CheckboxSecurity> CheckboxSecurity::securityForCode(const QString& code)
{
    return find(checkboxSecurities(), code);
}

const std::shared_ptr<CheckboxSecurity>& CheckboxSecurity::defaultSecurity()
{
    return checkboxSecurities()[0];
}

} // namespace varnel
