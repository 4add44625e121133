#pragma once

#include "expr/ExpressionRegistery.h"
#include "expr/Expressions.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include "common/QtPrinters.h"

#include <QStringList>

#include <memory>
#include <ostream>


namespace varnel::testing {

// A stand-in for the expression value kind: it carries a source and answers
// as an expression, which is all the registry asks of it.
class SourceValue final : public DataType {
public:
    explicit SourceValue(QString source)
        : source_(std::move(source))
    {
    }
    bool isExpression() const override { return true; }
    std::optional<QString> rawString() override { return source_; }
    QString shortName() const override { return QStringLiteral("SourceValue"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    QString source_;
};

// A holder with a fixed value; records how it is told about changes.
class FakeHolder : public VnlObj, public ValueHolder {
public:
    FakeHolder(QString name, std::shared_ptr<DataType> value, QStringList* journal = nullptr)
        : name_(std::move(name))
        , value_(std::move(value))
        , journal_(journal)
    {
    }

    QString name() const override { return name_; }
    void name(const QString& newName) override { name_ = newName; }
    std::shared_ptr<DataType> value() override { return value_; }
    void setValue(std::shared_ptr<DataType> value) { value_ = std::move(value); }
    void dependencyChanged(const QString& changed) override
    {
        if (journal_)
            *journal_ << name_ + QLatin1Char('<') + changed;
    }
    void propagationParseFailed() override
    {
        if (journal_)
            *journal_ << name_ + QStringLiteral("!");
    }
    QString shortName() const override { return QStringLiteral("FakeHolder"); }
    void printMid(TabbedStream& stream) const override { stream.write(name_); }

private:
    QString name_;
    std::shared_ptr<DataType> value_;
    QStringList* journal_;
};

// Behaves as a named text cell: its text evaluated anew on every call, 0.0
// for an empty text, -1.0 and one counted failure when it does not evaluate.
class CellLike final : public VnlObj, public ValueHolder {
public:
    CellLike(QString name, QString text, NamedValues* values)
        : name_(std::move(name))
        , text_(std::move(text))
        , values_(values)
    {
    }

    int failures = 0;

    QString name() const override { return name_; }
    void name(const QString& newName) override { name_ = newName; }
    void setText(QString text) { text_ = std::move(text); }
    std::shared_ptr<DataType> value() override
    {
        if (text_.isEmpty())
            return Double::make(0.0);
        auto result = Expressions::evaluate(text_, values_, this);
        if (result.ok())
            return result.value;
        ++failures;
        return Double::make(-1.0);
    }
    QString shortName() const override { return QStringLiteral("CellLike"); }

private:
    QString name_;
    QString text_;
    NamedValues* values_;
};

} // namespace varnel::testing
