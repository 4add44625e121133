#include "expr/ExpressionRegistery.h"

#include "expr/Expressions.h"
#include "expr/MalformedExpression.h"
#include "expr/Parser.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include <QSet>

#include <algorithm>

namespace varnel {

namespace {

void removeFirst(std::vector<ValueHolder*>& list, ValueHolder* holder)
{
    const auto it = std::find(list.begin(), list.end(), holder);
    if (it != list.end())
        list.erase(it);
}

QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

void holderLine(TabbedStream& stream, const ValueHolder* holder)
{
    if (const auto* obj = dynamic_cast<const VnlObj*>(holder))
        obj->printLine(stream);
}

} // namespace

void ExpressionRegistery::addNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_[holder->name()] = holder;
    named_.push_back(holder);
}

void ExpressionRegistery::removeNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_.erase(holder->name());
    removeFirst(named_, holder);
}

void ExpressionRegistery::addExpression(ValueHolder* holder)
{
    if (holder)
        expressions_.push_back(holder);
}

void ExpressionRegistery::removeExpression(ValueHolder* holder)
{
    removeFirst(expressions_, holder);
}

void ExpressionRegistery::forget(const ValueHolder* holder)
{
    if (!holder)
        return;
    std::erase_if(names_, [holder](const auto& entry) { return entry.second == holder; });
    std::erase(named_, holder);
    std::erase(expressions_, holder);
}

std::shared_ptr<DataType> ExpressionRegistery::valueAt(const QString& name)
{
    const auto it = names_.find(name);
    if (it == names_.end())
        return undefinedValue();
    auto value = it->second->value();
    return value ? value : undefinedValue();
}

std::shared_ptr<DataType> ExpressionRegistery::evalOf(const QString& name)
{
    const auto it = names_.find(name);
    if (it == names_.end())
        return undefinedValue();
    ValueHolder* holder = it->second;
    if (isEvaluating(holder))
        throw MalformedExpression("named value depends on itself: " + name.toStdString());
    if (namedNesting_ >= maxNamedNesting)
        throw MalformedExpression("named values nested too deeply");
    struct Nesting {
        int& depth;
        explicit Nesting(int& d)
            : depth(++d)
        {
        }
        ~Nesting() { --depth; }
    } nesting(namedNesting_);
    EvaluationMark mark(this, holder);
    auto value = holder->value();
    if (!value)
        return undefinedValue();
    if (value->isExpression()) {
        // Evaluated here rather than through the value's own eval, which
        // answers failures quietly: a failure belongs to the outer evaluation.
        Parser parser(value->rawString().value_or(QString()), this);
        parser.parse();
        return parser.eval();
    }
    auto result = value->eval();
    return result ? result : undefinedValue();
}

void ExpressionRegistery::markEvaluating(const ValueHolder* holder)
{
    evaluating_.push_back(holder);
}

void ExpressionRegistery::unmarkEvaluating(const ValueHolder* holder)
{
    // Marks nest, so the last one is this holder's.
    const auto it = std::find(evaluating_.rbegin(), evaluating_.rend(), holder);
    if (it != evaluating_.rend())
        evaluating_.erase(std::next(it).base());
}

bool ExpressionRegistery::isEvaluating(const ValueHolder* holder) const
{
    return std::find(evaluating_.begin(), evaluating_.end(), holder) != evaluating_.end();
}

void ExpressionRegistery::propagateDown(const QString& name)
{
    propagateDown(QStringList{name});
}

void ExpressionRegistery::propagateDown(const QStringList& names)
{
    // The first wave's names: a holder named after one of them was measured against every one
    // of them already, so its own name needs no walk of its own.
    QSet<QString> batch;
    QStringList firstNames;
    for (const QString& name : names) {
        if (name.isEmpty() || batch.contains(name))
            continue;
        batch.insert(name);
        firstNames.append(name);
    }
    if (firstNames.isEmpty())
        return;
    std::unordered_set<const ValueHolder*> wave;
    const bool outermost = !wave_;
    if (outermost)
        wave_ = &wave;
    struct EndWave {
        ExpressionRegistery& registry;
        bool outermost;
        ~EndWave()
        {
            if (outermost)
                registry.wave_ = nullptr;
        }
    } endWave{*this, outermost};

    // Depth first without recursion: a chain of holders can be as long as the
    // document is large.
    struct Frame {
        QStringList names;
        std::size_t next;
    };
    std::vector<Frame> frames{{firstNames, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= expressions_.size()) {
            frames.pop_back();
            continue;
        }
        ValueHolder* holder = expressions_[frame.next++];
        const QStringList changed = frame.names; // the frame may move when one is pushed
        if (wave_->count(holder))
            continue;
        const auto value = holder->value();
        if (!value || !value->isExpression())
            continue;
        const QString own = holder->name();
        if (changed.size() == 1 && changed.front() == own)
            continue;
        auto parsed = ParsedExpression::parse(value->rawString().value_or(QString()), this);
        if (!parsed.ok()) {
            // Reported once per wave, however many changed names reach it.
            wave_->insert(holder);
            holder->propagationParseFailed();
            continue;
        }
        const auto reached = std::find_if(changed.begin(), changed.end(),
            [&](const QString& name) { return name != own && parsed.dependsOn(name).value_or(false); });
        if (reached == changed.end())
            continue;
        wave_->insert(holder);
        holder->dependencyChanged(*reached);
        if (holder->hasName() && !batch.contains(own))
            frames.push_back({QStringList{own}, 0});
    }
}

void ExpressionRegistery::toString(TabbedStream& stream) const
{
    const QChar cr(13);
    stream.write("******************************** Names Map ********************************");
    stream.write(QString(cr));
    for (const auto& [name, holder] : names_) {
        stream.write(padded(QString(), 3) + padded(name, 16));
        holderLine(stream, holder);
        stream.write(QString(cr));
    }
    stream.write("******************************** Names in order ********************************");
    stream.write(QString(cr));
    for (const ValueHolder* holder : named_) {
        holderLine(stream, holder);
        stream.write(QString(cr));
    }
    stream.write("******************************** Expressions ********************************");
    stream.write(QString(cr));
    for (ValueHolder* holder : expressions_) {
        const auto value = holder->value();
        const QString source = value ? value->rawString().value_or(QString()) : QString();
        stream.write(padded(QString(), 3) + padded(holder->name(), 16) + padded(source, 16));
        stream.write(QString(cr));
    }
}

} // namespace varnel
