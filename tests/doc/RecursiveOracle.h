#pragma once

#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "expr/ExpressionRegistery.h"
#include "expr/Expressions.h"
#include "expr/MalformedExpression.h"
#include "expr/Parser.h"
#include "expr/Value.h"
#include "text/BottomLine.h"
#include "text/ExpToken.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <QString>

#include <unordered_map>

namespace varnel::testing {

// The package's evaluation as it was before waves kept their values: every value computed anew
// and recursively over the registered names, a holder marked while its value is computed,
// nested names bounded by maxNamedNesting. It reads the registry's names and the document but
// nothing the registry keeps: a cell's text is built here with the tokens' values computed
// here. Where no cycle and no bound is met, its answers are what every holder must show.
class RecursiveOracle final : public NamedValues {
public:
    explicit RecursiveOracle(ExpressionRegistery& registry)
        : registry_(registry)
    {
    }

    std::shared_ptr<DataType> valueAt(const QString& name) override { return registry_.valueAt(name); }

    std::shared_ptr<DataType> evalOf(const QString& name) override
    {
        const auto it = registry_.names().find(name);
        if (it == registry_.names().end())
            return undefinedValue();
        ValueHolder* holder = it->second;
        if (evaluating_.count(holder))
            throw MalformedExpression("named value depends on itself");
        if (nesting_ >= ExpressionRegistery::maxNamedNesting)
            throw MalformedExpression("named values nested too deeply");
        struct Nesting {
            int& depth;
            ~Nesting() { --depth; }
        } nesting{++nesting_};
        EvaluationMark mark(this, holder);
        if (auto* cell = dynamic_cast<Cell*>(holder))
            return cellValue(*cell);
        const auto value = holder->value();
        if (!value)
            return undefinedValue();
        if (value->isExpression()) {
            Parser parser(value->rawString().value_or(QString()), this);
            parser.parse();
            return parser.eval();
        }
        const auto result = value->eval();
        return result ? result : undefinedValue();
    }

    void markEvaluating(const ValueHolder* holder) override { ++evaluating_[holder]; }
    void unmarkEvaluating(const ValueHolder* holder) override
    {
        if (--evaluating_[holder] <= 0)
            evaluating_.erase(holder);
    }

    // --- what the holders show ---

    // An expression holder's value, its failure included.
    ExpressionResult expressionValue(ValueHolder& holder)
    {
        const auto value = holder.value();
        return ParsedExpression::parse(value->rawString().value_or(QString()), this).eval(&holder);
    }
    QString tokenText(ExpToken& token)
    {
        if (!token.book())
            return QString();
        const auto result = expressionValue(token);
        return (result.ok() ? result.value : undefinedValue())->string().value_or(QString());
    }
    bool checked(CheckBox& box)
    {
        const auto value = box.value();
        if (!value)
            return false;
        if (!value->isExpression())
            return value->boolValue();
        const auto result = expressionValue(box);
        return result.ok() && result.value->boolValue();
    }
    QString cellText(const Cell& cell)
    {
        QString text;
        const TextCanvas* canvas = cell.textCanvas();
        for (const AbsLine* l = canvas->topLine()->nextLine(); l && l != canvas->bottomLine(); l = l->nextLine()) {
            const auto* line = static_cast<const VisibleLine*>(l);
            for (AbsToken* t = line->leftPad()->nextTok(); t && t != line->rightPad(); t = t->nextTok()) {
                if (auto* token = dynamic_cast<ExpToken*>(t))
                    text += tokenText(*token);
                else if (auto* visible = dynamic_cast<VisibleToken*>(t))
                    text += visible->string();
            }
        }
        return text;
    }
    std::shared_ptr<DataType> cellValue(Cell& cell)
    {
        const QString text = cellText(cell);
        if (text.isEmpty())
            return Double::make(0.0);
        if (cell.book()) {
            const auto result = Expressions::evaluate(text, this, &cell);
            if (result.ok())
                return result.value;
        }
        return Double::make(-1.0);
    }

private:
    ExpressionRegistery& registry_;
    std::unordered_map<const ValueHolder*, int> evaluating_;
    int nesting_ = 0;
};

} // namespace varnel::testing
