#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <optional>

namespace varnel {

class AbsAppBookPanel;

// The tab that carries a book panel in its package panel's tab bar: the book's name as its text
// and the panel whose content it shows (a plain link; the package panel owns both).
class FX_Tab final : public VnlObj {
public:
    FX_Tab() = default;
    FX_Tab(std::optional<QString> text, AbsAppBookPanel* bookPanel)
        : text_(std::move(text))
        , bookPanel_(bookPanel)
    {
    }

    const std::optional<QString>& text() const { return text_; }
    void text(std::optional<QString> text) { text_ = std::move(text); }
    AbsAppBookPanel* bookPanel() const { return bookPanel_; }
    void bookPanel(AbsAppBookPanel* panel) { bookPanel_ = panel; }

    // The text; "null" for a tab without one.
    QString toString() const override { return text_.value_or(QStringLiteral("null")); }
    using VnlObj::toString;
    QString shortName() const override { return QStringLiteral("FX_Tab"); }

private:
    std::optional<QString> text_;
    AbsAppBookPanel* bookPanel_ = nullptr;
};

} // namespace varnel
