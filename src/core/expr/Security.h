#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <memory>

namespace varnel {

// A permission: what a user filling in a form may do, as four flags whose
// meaning each kind names. Every permission object is one of the shared
// objects below, made once and never changed, compared by pointer; a clone is
// the object itself.
class Security : public CoreComponent {
public:
    const QString& code() const { return code_; }

    std::shared_ptr<CoreComponent> newClone() const override;
    void printMid(TabbedStream& stream) const override;

protected:
    Security(QString code, bool flag1, bool flag2, bool flag3, bool flag4);

    bool flag1_;
    bool flag2_;
    bool flag3_;
    bool flag4_;

private:
    QString code_;
};

class CellSecurity;

// The access level of the application: "Full", "Filler" or "Reader". The main
// window holds one; it is never stored in a document.
class AppSecurity final : public Security {
public:
    static const std::shared_ptr<AppSecurity>& full();
    static const std::shared_ptr<AppSecurity>& filler();
    static const std::shared_ptr<AppSecurity>& reader();

    bool selectPages() const { return flag1_; }
    // Also the gate in front of page selection.
    bool selectParts() const { return flag2_; }
    bool enterText() const { return flag3_; }
    bool placeCaret() const { return flag4_; }
    // Lifts the cells' own permissions for selecting, the caret and editing.
    bool overrideCells() const { return overrideCells_; }

    // Whether a click may start a text selection in a cell holding this
    // permission (none: the cell grants nothing).
    bool canSelectToken(const CellSecurity* cell) const;

    QString shortName() const override { return QStringLiteral("AppSecurity"); }

    struct Token {};
    AppSecurity(Token, QString code, bool selectPages, bool selectParts, bool enterText, bool placeCaret,
                bool overrideCells);

private:
    bool overrideCells_;
};

// The permission of a text cell, stored by code ("CS1" to "CS6") in the
// document file.
class CellSecurity final : public Security {
public:
    // The shared permission of exactly this code (case-sensitive), or none.
    static std::shared_ptr<CellSecurity> securityForCode(const QString& code);
    // What a new cell gets: "CS1".
    static const std::shared_ptr<CellSecurity>& defaultSecurity();

    bool selectText() const { return flag1_; }
    bool moveCaret() const { return flag2_; }
    bool editText() const { return flag3_; }
    bool visible() const { return flag4_; }

    QString shortName() const override { return QStringLiteral("CellSecurity"); }

    struct Token {};
    CellSecurity(Token, QString code, bool selectText, bool moveCaret, bool editText, bool visible);
};

// The permission of a check box, stored by code ("CBS1", "CBS3" to "CBS6");
// there is no code with the number 2.
class CheckboxSecurity final : public Security {
public:
    static std::shared_ptr<CheckboxSecurity> securityForCode(const QString& code);
    // What a new check box gets: "CBS1".
    static const std::shared_ptr<CheckboxSecurity>& defaultSecurity();

    bool clickable() const { return flag1_; }
    bool visible() const { return flag2_; }

    QString shortName() const override { return QStringLiteral("CheckboxSecurity"); }

    struct Token {};
    CheckboxSecurity(Token, QString code, bool clickable, bool visible);
};

} // namespace varnel
