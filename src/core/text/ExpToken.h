#pragma once

#include "doc/HolderRegistration.h"
#include "expr/ValueHolder.h"
#include "text/AsciiToken.h"

#include <QString>

#include <memory>

namespace varnel {

class Cell;
class CorePackage;
class DataType;
class Expression;
class PointDouble;

// A token inside a cell's text that shows the current value of an expression instead of typed
// characters. It counts as one character (caret positions 0 and 1), is never cut, merged or made
// from text, and forms a span of its own. Named, it is a named value of its package like a named
// cell, so other expressions can read it; it is re-measured and repainted when a named value its
// expression reads changes. Made by the document readers; copies come from cloning and from the
// clipboard (which arrive unnamed).
//
// Ownership: the token owns its expression, whose parent link names the token (the holder the
// evaluation walks up from). The package's registry holds the token by plain pointer while it is
// registered; a token that dies still registered takes itself out of the registry of a package
// that still lives.
class ExpToken final : public BlackToken, public ValueHolder {
    struct Token {
        explicit Token() = default;
    };

public:
    // The blank token of a clone: an expression without a source.
    explicit ExpToken(Token);
    ExpToken(Token, const QString& source, std::shared_ptr<TextStyle> style);
    // Unnamed, with a new expression over source held by the token.
    static std::shared_ptr<ExpToken> make(const QString& source, std::shared_ptr<TextStyle> style);
    ~ExpToken() override;

    const std::shared_ptr<Expression>& expression() const { return expression_; }

    // --- named value ---
    QString name() const override { return name_; }
    // Unregistered under the old name, renamed and registered again in the package of the
    // token's book, so the dependants of both names are re-evaluated.
    void name(const QString& newName) override;
    // The expression itself.
    std::shared_ptr<DataType> value() override;
    // The registry found the changed name in the expression (and it is not the token's own name):
    // re-measure with the new value and, while shown in a view, repaint the token's cell and the
    // cells chained after it. No reflow: until the cell is next reflowed the new value is drawn
    // into the last layout's rectangle. Propagating the token's own name follows in the registry.
    void dependencyChanged(const QString& changed) override;
    // The cell whose text shows the token's value.
    ValueHolder* shownIn() const override;
    // Registration when the token's text enters a package (named: mapped and its dependants
    // re-evaluated), then its place in the expression holders; removal mirrors both steps.
    void addYourExp(CorePackage& pack) override;
    void removeYourExp(CorePackage& pack) override;

    // --- token operations that differ from a character run ---
    bool isExp() const override { return true; }
    int length() const override { return 1; }
    // The formatted (unformatted) value, evaluated on every call. Never throws: outside a book,
    // for an expression that fails, and for a value without text (a truth value) it is "".
    QString string() const override;
    QString stringUnformated() const override;
    double wPSpaceDyna() const override;
    double wPSpaceDyna(const TextCellI* cell) const override;
    double wPSpacePJustifyDyna() const override { return wPSpaceDyna(); }
    // The whole token: it is never broken.
    double minBreakableWidth(const TextCellI* cell) const override;
    double locToPixDispToForm(int index, AbsGraphicContext& gc) const override;
    bool canMergWith(const VisibleToken&) const override { return false; }
    bool sameSpanAs(const VisibleToken& t) const override { return &t == this; }
    TokenGroup group() override;
    // The token itself for (0, 1); none otherwise.
    std::shared_ptr<VisibleToken> subToken(int start, int end) const override;
    std::shared_ptr<AsciiToken> newInstance(const QString&, std::shared_ptr<TextStyle>) const override
    {
        return nullptr;
    }
    // The value in the token's rectangle; no selection highlight.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& dirty) override;

    // --- caret ---
    // The form point of caret position k: the left (k = 0) or right edge at half the line's height.
    std::shared_ptr<PointDouble> pCursor(int k);
    void takeCursorAtFormat(TokenRef& ref, double x, double y) override;
    void takeCursorAtLineFormat(TokenRef& ref, double x) override;
    void upCursor(TokenRef& ref, TokenRef& ref2) override;
    void downCursor(TokenRef& ref, TokenRef& ref2) override;

    // --- copies and dumps ---
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ExpToken>(Token{}); }
    // The run's values, the name, and a clone of the expression held by this token; a clone is
    // registered nowhere until it is added to a package.
    void setCloneValues(const CoreComponent& source) override;
    // After a clipboard transfer: the run's step, the expression held by this token again, and
    // the name cleared, so the copy cannot clash with the token it was copied from.
    void postSerialize() override;
    void printMid(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("ExpToken"); }
    QString tinyName() const override { return QStringLiteral("EX"); }

protected:
    double prefixWidth(int k) const override { return k > 0 ? wPSpaceDyna() : 0.0; }

private:
    void holdExpression(std::shared_ptr<Expression> expression);
    // The cell whose canvas holds the token's line; none outside a cell.
    Cell* canvasCell() const;
    // The value shown: the expression evaluated (outside a book the empty text, a failure the
    // undefined value).
    std::shared_ptr<DataType> shownValue() const;

    std::shared_ptr<Expression> expression_;
    QString name_;
    // The package the token last registered with, to take itself out if it dies registered.
    HolderRegistration registration_;
};

} // namespace varnel
