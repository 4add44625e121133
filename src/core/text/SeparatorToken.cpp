/*
 * Lets the caret and the character moves pass straight through a split marker: each is handed to
 * the neighbour in the direction of travel, so the marker never answers with a position of its
 * own. At an end of the list, where there is no neighbour, the reference stays as it was.
 */
#include "text/SeparatorToken.h"

#include "style/ParagStyle.h"
#include "text/AbsLine.h"
#include "text/TokenRef.h"

namespace varnel {

std::shared_ptr<SeparatorToken> SeparatorToken::make()
{
    auto t = std::make_shared<SeparatorToken>(Token{});
    t->label_ = QStringLiteral("Split");
    t->setOwnStyle(ParagStyle::nullParagStyle());
    return t;
}

std::shared_ptr<TextStyle> SeparatorToken::nullStyle() const
{
    return ParagStyle::nullParagStyle();
}

bool SeparatorToken::hasRoom() const
{
    // Pads are skipped when looking ahead but count when looking back, so the marker must directly
    // follow a pad or a paragraph mark.
    const VisibleToken* next = nextVisToken();
    const AbsToken* before = prevTok();
    return (!next || next->isParag()) && before && (before->isPad() || before->isParag());
}

TokenGroup SeparatorToken::group()
{
    return TokenGroup::newTokenGroupSingle(*this);
}

void SeparatorToken::insertYourselfBefore(AbsToken& existing, AbsLine& line)
{
    line.insertBefore(existing, ownerOf(this));
    if (CorePackage* pack = this->pack())
        addYourExp(*pack);
}

void SeparatorToken::leftChar(TokenRef& ref)
{
    if (VisibleToken* p = prevVisToken())
        p->leftChar(ref);
}

void SeparatorToken::rightChar(TokenRef& ref)
{
    if (VisibleToken* n = nextVisToken())
        n->rightChar(ref);
}

void SeparatorToken::enterLeftCursor(TokenRef& ref, int)
{
    // Whatever count comes in, the neighbour is entered with 0.
    if (AbsToken* n = nextTok())
        n->enterLeftCursor(ref, 0);
}

void SeparatorToken::enterRightCursor(TokenRef& ref, int)
{
    if (AbsToken* p = prevTok())
        p->enterRightCursor(ref, 0);
}

QString SeparatorToken::tinyName() const
{
    // A marker from make() prints as [Split], one without a label as [null].
    return QStringLiteral("[") + (label_.isNull() ? QStringLiteral("null") : label_) + QStringLiteral("]");
}

} // namespace varnel
