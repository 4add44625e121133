#include "text/ExpToken.h"

#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "draw/AbsGraphicContext.h"
#include "expr/ExpressionRegistery.h"
#include "expr/Value.h"
#include "geom/MatrixStack.h"
#include "geom/Point.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"
#include "text/AbsLine.h"
#include "text/TokenRef.h"
#include "text/VisibleLine.h"

namespace varnel {

ExpToken::ExpToken(Token)
{
    holdExpression(Expression::make(std::nullopt));
}

ExpToken::ExpToken(Token, const QString& source, std::shared_ptr<TextStyle> style)
    : BlackToken(QString(), std::move(style))
{
    holdExpression(Expression::make(source));
}

std::shared_ptr<ExpToken> ExpToken::make(const QString& source, std::shared_ptr<TextStyle> style)
{
    return std::make_shared<ExpToken>(Token{}, source, std::move(style));
}

ExpToken::~ExpToken()
{
    // A registry of a living package must not keep a pointer to a dead holder (a token
    // registered twice, or dropped without being removed); a dying package needs nothing.
    registration_.forget(this);
    if (expression_ && expression_->parent() == this)
        expression_->parent(nullptr);
}

void ExpToken::holdExpression(std::shared_ptr<Expression> expression)
{
    if (expression_ && expression_->parent() == this)
        expression_->parent(nullptr);
    expression_ = std::move(expression);
    if (expression_)
        expression_->parent(this);
}

// --- named value ---

void ExpToken::name(const QString& newName)
{
    CorePackage* pack = this->pack();
    if (pack)
        pack->removeNamed(this);
    name_ = newName;
    if (pack) {
        registration_.remember(*pack);
        pack->addNamed(this);
    }
}

std::shared_ptr<DataType> ExpToken::value()
{
    return expression_;
}

Cell* ExpToken::canvasCell() const
{
    // Through the line's links: cheaper than asking up the tree, which a wave does for every
    // token it reaches.
    const TextCellI* cell = textCell();
    return cell ? cell->documentCell() : nullptr;
}

void ExpToken::dependencyChanged(const QString&)
{
    setMetrics();
    // The cell repaints itself and every cell chained after it, while shown: the token is
    // shown where its cell is.
    if (Cell* c = canvasCell())
        if (c->viewRoot())
            c->repaint();
}

ValueHolder* ExpToken::shownIn() const
{
    return canvasCell();
}

void ExpToken::addYourExp(CorePackage& pack)
{
    registration_.remember(pack);
    pack.addNamed(this);
    pack.registry().addExpression(this);
}

void ExpToken::removeYourExp(CorePackage& pack)
{
    pack.removeNamed(this);
    pack.registry().removeExpression(this);
}

// --- token operations ---

std::shared_ptr<DataType> ExpToken::shownValue() const
{
    // Registered, the token shows what its package's last wave computed for it; the registry it
    // joined is that package's, so no walk up to the book is needed to find it.
    if (ExpressionRegistery* registry = registration_.registry())
        if (const auto result = registry->resultOf(this))
            return result->ok() ? result->value : undefinedValue();
    return expression_ ? expression_->evaluate() : nullptr;
}

QString ExpToken::string() const
{
    const auto value = shownValue();
    return value ? value->string().value_or(QString()) : QString();
}

QString ExpToken::stringUnformated() const
{
    const auto value = shownValue();
    return value ? value->stringUnformated().value_or(QString()) : QString();
}

double ExpToken::wPSpaceDyna() const
{
    return widthMetricsInstant();
}

double ExpToken::wPSpaceDyna(const TextCellI* cell) const
{
    if (!fontManager())
        return widthMetricsInstant();
    return widthOfText(string(), cell);
}

double ExpToken::minBreakableWidth(const TextCellI* cell) const
{
    return wDirectText(string(), Transform::formTran(), cell);
}

double ExpToken::locToPixDispToForm(int index, AbsGraphicContext&) const
{
    return index <= 0 ? 0.0 : widthMetricsInstant();
}

TokenGroup ExpToken::group()
{
    return TokenGroup::newTokenGroupSingle(*this);
}

std::shared_ptr<VisibleToken> ExpToken::subToken(int start, int end) const
{
    if (start != 0 || end != 1)
        return nullptr;
    return ownerOf(const_cast<ExpToken*>(this));
}

void ExpToken::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    const VisibleLine* l = gc.greeksText(*this) ? nullptr : visibleLine();
    const double baseline = l ? l->maxChildrenAscentDyna() : 0.0;
    static const VnlColor black(0, 0, 0, 255);
    gc.drawString(string(), *rect(), *this, fontColorInherited().value_or(black), baseline);
}

// --- caret ---

std::shared_ptr<PointDouble> ExpToken::pCursor(int k)
{
    const double x = k == 0 ? cachedX() : cachedX2();
    const double y = line() ? line()->cachedH() / 2.0 : 0.0;
    // A token not shown in a view answers the point in its line's coordinates.
    if (const auto stack = stackFormYesRotation())
        return stack->point(x, y);
    return PointDouble::make(x, y);
}

void ExpToken::takeCursorAtFormat(TokenRef& ref, double x, double)
{
    const auto p0 = pCursor(0);
    const auto p1 = pCursor(1);
    ref.set(*this, x - p0->x() < p1->x() - x ? 0 : 1);
}

void ExpToken::takeCursorAtLineFormat(TokenRef& ref, double x)
{
    ref.set(*this, xMid() > x ? 0 : 1);
}

void ExpToken::upCursor(TokenRef& ref, TokenRef& ref2)
{
    const double x = ref.offset() != 0 ? cachedX2() : cachedX();
    if (AbsLine* p = line() ? line()->prevLine() : nullptr)
        p->upKey(x, ref, ref2);
}

void ExpToken::downCursor(TokenRef& ref, TokenRef& ref2)
{
    const double x = ref.offset() != 0 ? cachedX2() : cachedX();
    if (AbsLine* n = line() ? line()->nextLine() : nullptr)
        n->downKey(x, ref, ref2);
}

// --- copies and dumps ---

void ExpToken::setCloneValues(const CoreComponent& source)
{
    BlackToken::setCloneValues(source);
    const auto* token = dynamic_cast<const ExpToken*>(&source);
    if (!token)
        return;
    name_ = token->name_;
    auto copy = token->expression_ ? std::dynamic_pointer_cast<Expression>(token->expression_->cloneVNL()) : nullptr;
    holdExpression(copy ? std::move(copy) : Expression::make(std::nullopt));
}

void ExpToken::postSerialize()
{
    BlackToken::postSerialize();
    if (expression_)
        expression_->parent(this);
    name_.clear();
}

void ExpToken::printMid(TabbedStream& stream) const
{
    stream.write("ExpToken");
    if (!name_.isEmpty()) {
        stream.write(" \"");
        stream.write(name_);
        stream.write("\" ");
    }
    stream.write("[");
    if (expression_) {
        stream.write(expression_->shortName());
        stream.write(":");
        expression_->printMid(stream);
    }
    stream.write("]");
}

} // namespace varnel
