#pragma once

#include "text/VisibleToken.h"

namespace varnel {

// A zero-length marker made by a split of the text at a cursor position. The edit commands put
// two into the text to bracket an edit and delete both before they reflow: a separator is never
// measured, painted, written or shown, and takes no room.
class SeparatorToken final : public VisibleToken {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit SeparatorToken(Token) {}
    // A separator with the null paragraph style and the label "Split".
    static std::shared_ptr<SeparatorToken> make();

    const QString& label() const { return label_; }

    bool isSeparator() const override { return true; }
    int length() const override { return 0; }
    QString string() const override { return QString(); } // no string, unlike ""
    std::shared_ptr<VisibleToken> subToken(int, int) const override { return nullptr; }
    std::shared_ptr<TextStyle> nullStyle() const override;
    double wPSpaceDyna() const override { return 0.0; }
    double wPSpaceDyna(const TextCellI*) const override { return 0.0; }
    double wPSpacePJustifyDyna() const override { return 0.0; }
    bool hasRoom() const override;
    double locToPixDispToForm(int, AbsGraphicContext&) const override { return 0.0; }
    TokenGroup group() override;
    void insertYourselfBefore(AbsToken& existing, AbsLine& line) override;
    void setMetrics() override {}
    void cachePropagate() override {}
    void textStyle33(std::shared_ptr<TextStyle>) override {}

    bool canLeftKey(const TokenRef&) const override { return false; }
    bool canRightKey(const TokenRef&) const override { return false; }
    bool refOnLeftEdge(const TokenRef&) const override { return false; }
    bool refOnRightEdge(const TokenRef&) const override { return false; }
    void leftChar(TokenRef& ref) override;
    void rightChar(TokenRef& ref) override;
    void enterLeftCursor(TokenRef& ref, int) override;
    void enterRightCursor(TokenRef& ref, int) override;
    void enterLeftChar(TokenRef&, int) override {}
    void enterRightChar(TokenRef&, int) override {}
    void leftCursor(TokenRef&) override {}
    void rightCursor(TokenRef&) override {}
    void upCursor(TokenRef&, TokenRef&) override {}
    void downCursor(TokenRef&, TokenRef&) override {}
    void charToCursor(TokenRef&) override {}
    void takeCursorAtFormat(TokenRef&, double, double) override {}
    void takeCursorAtLineFormat(TokenRef&, double) override {}

    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("SeparatorToken"); }
    QString tinyName() const override;

private:
    QString label_;
};

} // namespace varnel
