#pragma once

#include "base/VnlObj.h"
#include "expr/Expressions.h"
#include "expr/NamedValues.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace varnel {

class ValueHolder;

// The named values of one package: names to holders, the holders in order of
// registration, and the holders whose value is an expression. The package owns
// it and forwards its named-value operations to it (valueAt, evalOf,
// propagateDown). Holders are held by plain pointer: they register when they
// enter the package's tree and leave before they die.
//
// Re-evaluation runs in waves. Each expression holder keeps its parsed
// expression and the names it reads, made when it registers (or its source
// changes), and the registry keeps the reverse index, name to the holders that
// read it; a cell's reads are those of its text as last evaluated. A change of
// names collects the holders they reach through that index, transitively (a
// named holder passes its own name on, an expression token its cell's), and
// computes each once, readers after what they read, so a chain of any length
// costs one evaluation per holder and never nests. What a wave computed for an
// expression holder is its answer until a later wave reaches it: every change
// that can alter it reaches it, so it answers as an evaluation anew would.
class ExpressionRegistery final : public VnlObj, public NamedValues {
public:
    // Named values read inside one another's evaluation at one time; a longer
    // chain makes the outer evaluation fail instead of exhausting the stack.
    // Only evaluations outside a wave nest: a wave reads what it computed.
    static constexpr int maxNamedNesting = 500;

    ExpressionRegistery();
    ~ExpressionRegistery() override;

    // --- registration ---
    // A named holder is mapped under its name (replacing whatever holder was
    // mapped there) and appended to `named`; an unnamed one is ignored.
    void addNamed(ValueHolder* holder);
    // The entry of the holder's name goes (whichever holder it maps to), and
    // the holder's first occurrence in `named`; an unnamed holder is ignored.
    void removeNamed(ValueHolder* holder);
    // Holders whose value is an expression; duplicates are kept, removal takes
    // the first occurrence. A holder joining is parsed at once and computed by
    // the next wave; until then it is computed anew on every read.
    void addExpression(ValueHolder* holder);
    void removeExpression(ValueHolder* holder);
    // Every trace of a holder that dies while registered: its name entry when
    // that maps to it, and all its occurrences in both lists. Nothing is
    // propagated, so a dying holder leaves no dangling pointer behind.
    void forget(const ValueHolder* holder);

    const std::map<QString, ValueHolder*>& names() const { return names_; }
    const std::vector<ValueHolder*>& named() const { return named_; }
    const std::vector<ValueHolder*>& expressions() const { return expressions_; }
    // The names a registered holder reads, as the waves see them: an
    // expression holder's parsed expression, a cell's text as last evaluated.
    std::vector<QString> namesReadBy(const ValueHolder* holder) const;

    // --- named values ---
    std::shared_ptr<DataType> valueAt(const QString& name) override;
    // The holder's value evaluated: what the last wave computed for an
    // expression holder, else its source parsed and evaluated anew over this
    // registry; failures pass to the caller. The holder is marked while it is
    // evaluated; meeting a marked holder (a named value that depends on
    // itself) raises MalformedExpression.
    std::shared_ptr<DataType> evalOf(const QString& name) override;
    ExpressionResult evaluateOwn(const ValueHolder* holder, const QString& source) override;
    // What evaluateOwn answers for the expression of a holder registered here as an
    // expression holder; none for any other holder.
    std::optional<ExpressionResult> resultOf(const ValueHolder* holder);
    void markEvaluating(const ValueHolder* holder) override;
    void unmarkEvaluating(const ValueHolder* holder) override;
    bool isEvaluating(const ValueHolder* holder) const;

    // Re-evaluation after a change of the named value `name`: one wave (see
    // above) over the holders the name reaches and those registered since the
    // last wave. Each expression holder that reads a reached name other than
    // its own is told (ValueHolder::dependencyChanged) once, after every value
    // of the wave is computed; a holder never reacts to its own name. A cycle
    // of holders has no value: each member reads as a holder that reads itself
    // (its evaluation fails as "depends on itself", so a token shows nothing, a
    // box is clear and a cell gives -1.0 with E060) and is told once; the rest
    // of the wave goes on. Every holder whose source
    // does not parse is told so once (propagationParseFailed). A wave started
    // while one tells its holders tells none of them twice. An empty name does
    // nothing.
    void propagateDown(const QString& name);
    // One wave for several changed names at once (repeats and empty names
    // dropped); a holder reacts, at most once, to the first of them it reads.
    void propagateDown(const QStringList& names);
    // The wave's values without telling any holder, for a caller that
    // measures every holder next; it also computes the holders registered
    // since the last wave when no name changed.
    void reevaluate(const QStringList& names);

    QString shortName() const override { return QStringLiteral("ExpressionRegistery"); }
    void toString(TabbedStream& stream) const override;
    using VnlObj::toString;

private:
    struct Node;
    struct Wave;
    enum class Tell { Holders, Nobody };

    Node* nodeOf(const ValueHolder* holder);
    ValueHolder* holderNamed(const QString& name) const;
    Node& nodeFor(ValueHolder* holder);
    void dropIfUnused(const ValueHolder* holder);
    void setReads(Node& node, std::vector<QString> reads);
    // Parses the source when it is not the one parsed last; a new parse
    // forgets the kept value and waits for the next wave.
    void ensureParsed(ValueHolder* holder, Node& node, const QString& source);
    // The same for the holder's value; false when it is no expression.
    bool ensureParsed(ValueHolder* holder, Node& node, const std::shared_ptr<DataType>& value);
    // An expression holder's value once its parse is current: kept, or computed.
    ExpressionResult expressionResult(Node& node);
    const ExpressionResult* keptResult(Node& node);
    const ExpressionResult* settledResult(Node& node);
    ExpressionResult computeKept(ValueHolder* holder, Node& node);
    ExpressionResult evaluateCellLike(const ValueHolder* holder, Node& node, const QString& source);
    void refreshReads(ValueHolder* holder, Node& node);

    void runWave(const QStringList& names, Tell tell);
    void collect(Wave& wave);
    void order(Wave& wave);
    void evaluate(Wave& wave);
    void tell(Wave& wave);

    std::map<QString, ValueHolder*> names_;
    QHash<QString, ValueHolder*> lookup_; // names_ again, for the lookups of every read
    std::vector<ValueHolder*> named_;
    std::vector<ValueHolder*> expressions_;
    std::unordered_map<const ValueHolder*, int> evaluating_;
    int namedNesting_ = 0;

    std::unordered_map<const ValueHolder*, std::unique_ptr<Node>> nodes_;
    // Name to the holders that read it.
    QHash<QString, std::vector<Node*>> readers_;
    // Expression holders waiting for their first wave (a holder may be listed
    // more than once, or have left since).
    std::vector<ValueHolder*> pending_;
    // Expression holders whose source does not parse, in registration order.
    std::map<uint64_t, ValueHolder*> unparsed_;
    uint64_t nextOrder_ = 0;
    uint64_t nodesDropped_ = 0; // moves whenever a holder's node goes

    // --- the wave under way ---
    uint64_t waveSerial_ = 0;
    uint64_t outermostSerial_ = 0; // of the outermost wave under way; 0 between waves
    int waveDepth_ = 0;
    int computingDepth_ = 0;       // waves computing their values
    // Bumped by every read of a value that follows the layout, so a value
    // computed over one is known not to be keepable.
    uint64_t layoutReads_ = 0;
    std::unique_ptr<Wave> spareWave_;
    // Reading the reads of a cell's text: nothing is evaluated, expression
    // holders answer what they keep.
    const ValueHolder* peekTarget_ = nullptr;
    bool peeking_ = false;
};

} // namespace varnel
