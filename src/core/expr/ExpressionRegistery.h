#pragma once

#include "base/VnlObj.h"
#include "expr/NamedValues.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace varnel {

class ValueHolder;

// The named values of one package: names to holders, the holders in order of
// registration, and the holders whose value is an expression. The package owns
// it and forwards its named-value operations to it (valueAt, evalOf,
// propagateDown). Holders are held by plain pointer: they register when they
// enter the package's tree and leave before they die.
class ExpressionRegistery final : public VnlObj, public NamedValues {
public:
    // Named values read inside one another's evaluation at one time; a longer
    // chain makes the outer evaluation fail instead of exhausting the stack.
    static constexpr int maxNamedNesting = 500;

    // --- registration ---
    // A named holder is mapped under its name (replacing whatever holder was
    // mapped there) and appended to `named`; an unnamed one is ignored.
    void addNamed(ValueHolder* holder);
    // The entry of the holder's name goes (whichever holder it maps to), and
    // the holder's first occurrence in `named`; an unnamed holder is ignored.
    void removeNamed(ValueHolder* holder);
    // Holders whose value is an expression; duplicates are kept, removal takes
    // the first occurrence.
    void addExpression(ValueHolder* holder);
    void removeExpression(ValueHolder* holder);
    // Every trace of a holder that dies while registered: its name entry when
    // that maps to it, and all its occurrences in both lists. Nothing is
    // propagated, so a dying holder leaves no dangling pointer behind.
    void forget(const ValueHolder* holder);

    const std::map<QString, ValueHolder*>& names() const { return names_; }
    const std::vector<ValueHolder*>& named() const { return named_; }
    const std::vector<ValueHolder*>& expressions() const { return expressions_; }

    // --- named values ---
    std::shared_ptr<DataType> valueAt(const QString& name) override;
    // The holder's value evaluated: an expression value's source is parsed and
    // evaluated anew over this registry, and its failures pass to the caller.
    // The holder is marked while it is evaluated; meeting a marked holder (a
    // named value that depends on itself) raises MalformedExpression.
    std::shared_ptr<DataType> evalOf(const QString& name) override;
    void markEvaluating(const ValueHolder* holder) override;
    void unmarkEvaluating(const ValueHolder* holder) override;
    bool isEvaluating(const ValueHolder* holder) const;

    // Re-evaluation after a change of the named value `name`: every expression
    // holder, in registration order, whose expression refers to the name (and
    // whose own name it is not) is told so, and its own name is propagated in
    // turn, depth first, before the walk goes on. Within one wave each holder
    // reacts at most once, so a cycle of holders that refer to one another
    // stops. An empty name does nothing.
    void propagateDown(const QString& name);
    // One wave for several changed names at once (repeats and empty names
    // dropped): a holder reacts, at most once, to the first of them its
    // expression refers to (other than its own name). The end state is that of
    // propagating the names one after the other, in one walk instead of one
    // per name; each holder that does not parse is told so once.
    void propagateDown(const QStringList& names);

    QString shortName() const override { return QStringLiteral("ExpressionRegistery"); }
    void toString(TabbedStream& stream) const override;
    using VnlObj::toString;

private:
    std::map<QString, ValueHolder*> names_;
    std::vector<ValueHolder*> named_;
    std::vector<ValueHolder*> expressions_;
    std::vector<const ValueHolder*> evaluating_;
    int namedNesting_ = 0;
    // The holders that reacted in the wave under way; none between waves.
    std::unordered_set<const ValueHolder*>* wave_ = nullptr;
};

} // namespace varnel
