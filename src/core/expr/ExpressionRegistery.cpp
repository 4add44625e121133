#include "expr/ExpressionRegistery.h"

#include "expr/Expressions.h"
#include "expr/MalformedExpression.h"
#include "expr/Parser.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include <algorithm>
#include <queue>
#include <utility>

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

// --- what the registry keeps of a holder ---

struct ExpressionRegistery::Node {
    ValueHolder* holder = nullptr;
    uint64_t order = 0; // registration order, which breaks the ties of a wave's order
    int namedCount = 0;
    int expressionCount = 0;
    // An expression holder's parse, kept until its source changes.
    std::optional<QString> parsedSource;
    std::optional<ParsedExpression> parsed;
    // In the reverse index: the parsed expression's names, or a cell's text's as last evaluated.
    std::vector<QString> reads;
    bool readsKnown = false;
    // What the last wave that reached the holder computed: an expression holder's value, or
    // the value of a cell on a cycle. A value computed over one that follows the layout holds
    // only while that wave lasts.
    std::optional<ExpressionResult> kept;
    bool keptFollowsLayout = false;
    uint64_t keptSerial = 0;
    uint64_t waveSerial = 0; // the last wave that took the holder in
    bool pending = false;    // registered or parsed anew since a wave last computed it

    bool isExpression() const { return expressionCount > 0; }
};

struct ExpressionRegistery::Wave {
    struct Member {
        ValueHolder* holder;
        Node* node;
        bool told; // reached through a name other than its own: it reacts
    };

    uint64_t serial = 0;
    QStringList first; // the changed names
    QSet<QString> firstSet;
    // The names passed on by holders that react (and by their cells), beside the first ones.
    QSet<QString> frames;
    std::vector<Member> members;
    std::unordered_map<const ValueHolder*, int> index;
    std::vector<std::vector<int>> inputs; // per member, the members it reads
    std::vector<std::vector<int>> components; // in the order of evaluation
    std::vector<bool> cyclic;                 // per component
};

ExpressionRegistery::ExpressionRegistery() = default;
ExpressionRegistery::~ExpressionRegistery() = default;

ExpressionRegistery::Node* ExpressionRegistery::nodeOf(const ValueHolder* holder)
{
    const auto it = nodes_.find(holder);
    return it == nodes_.end() ? nullptr : it->second.get();
}

ExpressionRegistery::Node& ExpressionRegistery::nodeFor(ValueHolder* holder)
{
    auto& node = nodes_[holder];
    if (!node) {
        node = std::make_unique<Node>();
        node->holder = holder;
        node->order = ++nextOrder_;
    }
    return *node;
}

void ExpressionRegistery::dropIfUnused(const ValueHolder* holder)
{
    Node* node = nodeOf(holder);
    if (!node || node->namedCount > 0 || node->expressionCount > 0)
        return;
    setReads(node->holder, *node, {});
    unparsed_.erase(node->order);
    nodes_.erase(holder);
}

void ExpressionRegistery::setReads(ValueHolder* holder, Node& node, std::vector<QString> reads)
{
    if (node.readsKnown && reads == node.reads)
        return;
    for (const QString& name : node.reads) {
        const auto it = readers_.find(name);
        if (it == readers_.end())
            continue;
        it->remove(holder);
        if (it->isEmpty())
            readers_.erase(it);
    }
    for (const QString& name : reads)
        readers_[name].insert(holder);
    node.reads = std::move(reads);
    node.readsKnown = true;
}

void ExpressionRegistery::ensureParsed(ValueHolder* holder, Node& node, const QString& source)
{
    if (node.parsedSource == source)
        return;
    node.parsed = ParsedExpression::parse(source, this);
    node.parsedSource = source;
    setReads(holder, node, node.parsed->names());
    if (node.parsed->ok())
        unparsed_.erase(node.order);
    else
        unparsed_[node.order] = holder;
    node.kept.reset();
    node.pending = true;
    pending_.push_back(holder);
}

// --- registration ---

void ExpressionRegistery::addNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_[holder->name()] = holder;
    named_.push_back(holder);
    ++nodeFor(holder).namedCount;
}

void ExpressionRegistery::removeNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_.erase(holder->name());
    const auto it = std::find(named_.begin(), named_.end(), holder);
    if (it == named_.end())
        return;
    named_.erase(it);
    if (Node* node = nodeOf(holder))
        --node->namedCount;
    dropIfUnused(holder);
}

void ExpressionRegistery::addExpression(ValueHolder* holder)
{
    if (!holder)
        return;
    expressions_.push_back(holder);
    Node& node = nodeFor(holder);
    if (++node.expressionCount > 1)
        return;
    // Read as a cell until now (a holder registers its name first): its expression's names
    // take the place of what its evaluation recorded.
    node.readsKnown = false;
    const auto value = holder->value();
    if (value && value->isExpression()) {
        ensureParsed(holder, node, value->rawString().value_or(QString()));
    } else {
        setReads(holder, node, {});
        node.pending = true;
        pending_.push_back(holder);
    }
    node.kept.reset();
}

void ExpressionRegistery::removeExpression(ValueHolder* holder)
{
    removeFirst(expressions_, holder);
    Node* node = nodeOf(holder);
    if (!node || node->expressionCount == 0 || --node->expressionCount > 0)
        return;
    node->parsed.reset();
    node->parsedSource.reset();
    node->kept.reset();
    unparsed_.erase(node->order);
    setReads(holder, *node, {});
    node->readsKnown = false;
    dropIfUnused(holder);
}

void ExpressionRegistery::forget(const ValueHolder* holder)
{
    if (!holder)
        return;
    std::erase_if(names_, [holder](const auto& entry) { return entry.second == holder; });
    std::erase(named_, holder);
    std::erase(expressions_, holder);
    if (Node* node = nodeOf(holder)) {
        node->namedCount = 0;
        node->expressionCount = 0;
        dropIfUnused(holder);
    }
}

std::vector<QString> ExpressionRegistery::namesReadBy(const ValueHolder* holder) const
{
    const auto it = nodes_.find(holder);
    return it == nodes_.end() ? std::vector<QString>{} : it->second->reads;
}

// --- named values ---

std::shared_ptr<DataType> ExpressionRegistery::valueAt(const QString& name)
{
    const auto it = names_.find(name);
    if (it == names_.end())
        return undefinedValue();
    auto value = it->second->value();
    return value ? value : undefinedValue();
}

const ExpressionResult* ExpressionRegistery::keptResult(Node& node)
{
    if (!node.kept)
        return nullptr;
    if (node.keptFollowsLayout) {
        // Good only within the wave that computed it: the layout may change after.
        if (waveDepth_ == 0 || node.keptSerial < outermostSerial_)
            return nullptr;
        ++layoutReads_;
    }
    return &*node.kept;
}

const ExpressionResult* ExpressionRegistery::settledResult(Node& node)
{
    // A holder no wave has computed yet is computed by one now, with those waiting beside it
    // and what reads them, so every value answered comes from a wave.
    if (node.pending && computingDepth_ == 0)
        reevaluate({});
    return keptResult(node);
}

ExpressionResult ExpressionRegistery::computeKept(ValueHolder* holder, Node& node)
{
    const auto value = holder->value();
    if (!value || !value->isExpression()) {
        node.kept.reset();
        node.pending = false;
        return {value ? value->eval() : undefinedValue(), QString()};
    }
    ensureParsed(holder, node, value->rawString().value_or(QString()));
    const uint64_t before = layoutReads_;
    ExpressionResult result = node.parsed->eval(holder);
    node.pending = false;
    node.kept = result;
    node.keptFollowsLayout = layoutReads_ != before;
    node.keptSerial = waveSerial_;
    return result;
}

ExpressionResult ExpressionRegistery::evaluateCellLike(const ValueHolder* holder, Node& node, const QString& source)
{
    ParsedExpression parsed = ParsedExpression::parse(source, this);
    setReads(node.holder, node, parsed.names());
    return parsed.eval(holder);
}

ExpressionResult ExpressionRegistery::evaluateOwn(const ValueHolder* holder, const QString& source)
{
    Node* node = nodeOf(holder);
    if (peeking_) {
        // Only the names of the cell's text are wanted: nothing is evaluated.
        if (node && holder == peekTarget_) {
            setReads(node->holder, *node, ParsedExpression::parse(source, this).names());
        } else if (node && node->isExpression()) {
            if (const ExpressionResult* kept = keptResult(*node); kept && kept->ok())
                return *kept;
        }
        return {undefinedValue(), QString()};
    }
    if (!node)
        return NamedValues::evaluateOwn(holder, source);
    if (node->isExpression()) {
        ensureParsed(node->holder, *node, source);
        if (const ExpressionResult* kept = settledResult(*node))
            return *kept;
        // A wave computing its values reads one it has not reached yet: computed now, once.
        if (computingDepth_ > 0 && node->waveSerial == waveSerial_)
            return computeKept(node->holder, *node);
        return node->parsed->eval(holder);
    }
    if (const ExpressionResult* kept = keptResult(*node))
        return *kept;
    return evaluateCellLike(holder, *node, source);
}

std::shared_ptr<DataType> ExpressionRegistery::evalOf(const QString& name)
{
    const auto it = names_.find(name);
    if (it == names_.end() || peeking_)
        return undefinedValue();
    ValueHolder* holder = it->second;
    if (isEvaluating(holder))
        throw MalformedExpression("named value depends on itself: " + name.toStdString());
    if (holder->valueFollowsLayout())
        ++layoutReads_;
    Node* node = nodeOf(holder);
    auto value = node && !node->isExpression() ? nullptr : holder->value();
    if (node && value && value->isExpression()) {
        ensureParsed(holder, *node, value->rawString().value_or(QString()));
        if (const ExpressionResult* kept = settledResult(*node)) {
            if (!kept->ok())
                throw MalformedExpression(kept->failure.toStdString());
            return kept->value;
        }
    }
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
    if (!value)
        value = holder->value();
    if (!value)
        return undefinedValue();
    if (value->isExpression()) {
        // Evaluated here rather than through the value's own eval, which
        // answers failures quietly: a failure belongs to the outer evaluation.
        ExpressionResult result = evaluateOwn(holder, value->rawString().value_or(QString()));
        if (!result.ok())
            throw MalformedExpression(result.failure.toStdString());
        return result.value;
    }
    auto result = value->eval();
    return result ? result : undefinedValue();
}

void ExpressionRegistery::markEvaluating(const ValueHolder* holder)
{
    ++evaluating_[holder];
}

void ExpressionRegistery::unmarkEvaluating(const ValueHolder* holder)
{
    const auto it = evaluating_.find(holder);
    if (it != evaluating_.end() && --it->second <= 0)
        evaluating_.erase(it);
}

bool ExpressionRegistery::isEvaluating(const ValueHolder* holder) const
{
    return evaluating_.count(holder) != 0;
}

// --- waves ---

void ExpressionRegistery::propagateDown(const QString& name)
{
    runWave(QStringList{name}, Tell::Holders);
}

void ExpressionRegistery::propagateDown(const QStringList& names)
{
    runWave(names, Tell::Holders);
}

void ExpressionRegistery::reevaluate(const QStringList& names)
{
    runWave(names, Tell::Nobody);
}

void ExpressionRegistery::runWave(const QStringList& names, Tell how)
{
    Wave wave;
    for (const QString& name : names) {
        if (name.isEmpty() || wave.firstSet.contains(name))
            continue;
        wave.firstSet.insert(name);
        wave.first.append(name);
    }
    if (wave.first.isEmpty() && (how == Tell::Holders || pending_.empty()))
        return;
    wave.serial = ++waveSerial_;
    std::unordered_set<const ValueHolder*> told;
    const bool outermost = waveDepth_ == 0;
    if (outermost) {
        outermostSerial_ = wave.serial;
        told_ = &told;
    }
    ++waveDepth_;
    struct EndWave {
        ExpressionRegistery& registry;
        bool outermost;
        ~EndWave()
        {
            if (--registry.waveDepth_ == 0 && outermost) {
                registry.told_ = nullptr;
                registry.outermostSerial_ = 0;
            }
        }
    } endWave{*this, outermost};

    collect(wave);
    order(wave);
    evaluate(wave);
    if (how == Tell::Holders)
        tell(wave);
}

void ExpressionRegistery::collect(Wave& wave)
{
    std::vector<int> work;
    const auto reach = [&](ValueHolder* holder, bool told) {
        Node* node = nodeOf(holder);
        if (!node)
            return;
        const auto [it, fresh] = wave.index.try_emplace(holder, int(wave.members.size()));
        if (fresh) {
            wave.members.push_back({holder, node, told});
            node->waveSerial = wave.serial;
            work.push_back(it->second);
        } else if (told && !wave.members[std::size_t(it->second)].told) {
            wave.members[std::size_t(it->second)].told = true;
            work.push_back(it->second);
        }
    };
    const auto readersOf = [&](const QString& name, bool told) {
        const auto it = readers_.constFind(name);
        if (it == readers_.constEnd())
            return;
        for (ValueHolder* reader : *it)
            reach(reader, told && reader->name() != name);
    };

    for (const QString& name : std::as_const(wave.first)) {
        // A changed cell is taken in to have its text's names read again.
        const auto named = names_.find(name);
        if (named != names_.end())
            if (Node* node = nodeOf(named->second); node && !node->isExpression())
                reach(named->second, false);
        readersOf(name, true);
    }
    for (ValueHolder* holder : std::exchange(pending_, {}))
        if (Node* node = nodeOf(holder); node && node->isExpression())
            reach(holder, false);
    while (!work.empty()) {
        const auto& member = wave.members[std::size_t(work.back())];
        work.pop_back();
        ValueHolder* holder = member.holder;
        const bool told = member.told;
        const bool expression = member.node->isExpression();
        if (holder->hasName()) {
            const QString own = holder->name();
            if (told && !wave.firstSet.contains(own))
                wave.frames.insert(own);
            readersOf(own, told);
        }
        // The token's value is part of its cell's text, and so of the cell's value.
        if (expression)
            if (ValueHolder* cell = holder->shownIn(); cell && cell->hasName() && nodeOf(cell))
                reach(cell, told);
    }

    // Registration order from here on, so the wave is the same from run to run.
    std::sort(wave.members.begin(), wave.members.end(),
              [](const Wave::Member& a, const Wave::Member& b) { return a.node->order < b.node->order; });
    wave.index.clear();
    for (std::size_t i = 0; i < wave.members.size(); ++i)
        wave.index.emplace(wave.members[i].holder, int(i));
    for (const auto& member : wave.members)
        if (!member.node->isExpression()
            && (!member.node->readsKnown || wave.firstSet.contains(member.holder->name())))
            refreshReads(member.holder, *member.node);
}

void ExpressionRegistery::refreshReads(ValueHolder* holder, Node& node)
{
    // The cell's value is asked with nothing evaluated: its own evaluation records the names
    // of its text, and the expression tokens in it show what they keep.
    setReads(holder, node, {});
    peeking_ = true;
    peekTarget_ = holder;
    struct EndPeek {
        ExpressionRegistery& registry;
        ~EndPeek()
        {
            registry.peeking_ = false;
            registry.peekTarget_ = nullptr;
        }
    } endPeek{*this};
    holder->value();
}

void ExpressionRegistery::order(Wave& wave)
{
    const std::size_t n = wave.members.size();
    wave.inputs.assign(n, {});
    const auto positionOf = [&wave](const ValueHolder* holder) {
        const auto it = wave.index.find(holder);
        return it == wave.index.end() ? -1 : it->second;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto& member = wave.members[i];
        for (const QString& name : member.node->reads) {
            const auto named = names_.find(name);
            if (named == names_.end())
                continue;
            if (const int j = positionOf(named->second); j >= 0)
                wave.inputs[i].push_back(j);
        }
        if (member.node->isExpression())
            if (const int cell = positionOf(member.holder->shownIn()); cell >= 0)
                wave.inputs[std::size_t(cell)].push_back(int(i));
    }

    // The strongly connected parts (Tarjan's, with its own stack): a part of more than one
    // holder, or one that reads itself, is a cycle.
    std::vector<int> index(n, -1);
    std::vector<int> low(n, 0);
    std::vector<int> part(n, -1);
    std::vector<bool> onStack(n, false);
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> calls;
    std::vector<std::vector<int>> parts;
    int counter = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (index[root] >= 0)
            continue;
        const auto enter = [&](int v) {
            index[std::size_t(v)] = low[std::size_t(v)] = counter++;
            stack.push_back(v);
            onStack[std::size_t(v)] = true;
            calls.emplace_back(v, 0);
        };
        enter(int(root));
        while (!calls.empty()) {
            auto& [v, next] = calls.back();
            const auto& in = wave.inputs[std::size_t(v)];
            if (next < in.size()) {
                const int w = in[next++];
                if (index[std::size_t(w)] < 0)
                    enter(w); // invalidates v and next
                else if (onStack[std::size_t(w)])
                    low[std::size_t(v)] = std::min(low[std::size_t(v)], index[std::size_t(w)]);
                continue;
            }
            const int done = v;
            calls.pop_back();
            if (!calls.empty())
                low[std::size_t(calls.back().first)] = std::min(low[std::size_t(calls.back().first)], low[std::size_t(done)]);
            if (low[std::size_t(done)] != index[std::size_t(done)])
                continue;
            std::vector<int> members;
            int w = -1;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[std::size_t(w)] = false;
                part[std::size_t(w)] = int(parts.size());
                members.push_back(w);
            } while (w != done);
            std::sort(members.begin(), members.end());
            parts.push_back(std::move(members));
        }
    }

    // Readers after what they read; among the parts ready at one time, the one registered first.
    const std::size_t count = parts.size();
    std::vector<std::vector<int>> next(count);
    std::vector<int> waiting(count, 0);
    std::vector<bool> cyclic(count, false);
    for (std::size_t i = 0; i < n; ++i) {
        const int reader = part[i];
        for (const int j : wave.inputs[i]) {
            if (part[std::size_t(j)] == reader) {
                cyclic[std::size_t(reader)] = true;
                continue;
            }
            next[std::size_t(part[std::size_t(j)])].push_back(reader);
            ++waiting[std::size_t(reader)];
        }
    }
    // A part is keyed by its first member, the one registered first.
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> ready;
    for (std::size_t p = 0; p < count; ++p) {
        if (parts[p].size() > 1)
            cyclic[p] = true;
        if (waiting[p] == 0)
            ready.emplace(parts[p].front(), int(p));
    }
    while (!ready.empty()) {
        const int p = ready.top().second;
        ready.pop();
        wave.components.push_back(parts[std::size_t(p)]);
        wave.cyclic.push_back(cyclic[std::size_t(p)]);
        for (const int reader : next[std::size_t(p)])
            if (--waiting[std::size_t(reader)] == 0)
                ready.emplace(parts[std::size_t(reader)].front(), reader);
    }
}

void ExpressionRegistery::evaluate(Wave& wave)
{
    ++computingDepth_;
    struct EndComputing {
        int& depth;
        ~EndComputing() { --depth; }
    } endComputing{computingDepth_};

    for (const auto& member : wave.members)
        member.node->kept.reset();
    for (std::size_t c = 0; c < wave.components.size(); ++c) {
        const auto& component = wave.components[c];
        if (!wave.cyclic[c]) {
            const auto& member = wave.members[std::size_t(component.front())];
            if (member.node->isExpression() && !member.node->kept)
                computeKept(member.holder, *member.node);
            continue;
        }
        // A cycle has no value: each member reads as a holder that reads itself, and so does
        // whatever reads a member.
        for (const int i : component) {
            Node& node = *wave.members[std::size_t(i)].node;
            node.pending = false;
            node.kept = ExpressionResult{nullptr, QStringLiteral("named value depends on itself")};
            node.keptFollowsLayout = false;
            node.keptSerial = wave.serial;
        }
    }
}

void ExpressionRegistery::tell(Wave& wave)
{
    QHash<QString, int> firstAt;
    for (int i = 0; i < wave.first.size(); ++i)
        firstAt.insert(wave.first[i], i);
    // The first changed name the holder reads, else the first name passed on to it.
    const auto reachedBy = [&wave, &firstAt](const Node& node, const QString& own) {
        const QString* reached = nullptr;
        int at = -1;
        for (const QString& name : node.reads) {
            const auto it = firstAt.constFind(name);
            if (name != own && it != firstAt.constEnd() && (at < 0 || *it < at)) {
                reached = &name;
                at = *it;
            }
        }
        if (reached)
            return *reached;
        for (const QString& name : node.reads)
            if (name != own && wave.frames.contains(name))
                return name;
        return wave.first.isEmpty() ? QString() : wave.first.front();
    };
    for (const auto& component : wave.components) {
        for (const int i : component) {
            const auto& member = wave.members[std::size_t(i)];
            if (!member.told)
                continue;
            // It may have left the registry while an earlier holder reacted.
            Node* node = nodeOf(member.holder);
            if (!node || !node->isExpression() || !told_->insert(member.holder).second)
                continue;
            member.holder->dependencyChanged(reachedBy(*node, member.holder->name()));
        }
    }
    // The holders that do not parse, once a wave, unless the wave changed only their own name.
    std::vector<ValueHolder*> unparsed;
    for (const auto& [order, holder] : unparsed_)
        unparsed.push_back(holder);
    for (ValueHolder* holder : unparsed) {
        Node* node = nodeOf(holder);
        if (!node || !node->isExpression() || !unparsed_.count(node->order))
            continue;
        const QString own = holder->name();
        const bool onlyOwn = wave.first.size() == 1 && wave.first.front() == own
            && (wave.frames.isEmpty() || (wave.frames.size() == 1 && wave.frames.contains(own)));
        if (onlyOwn || !told_->insert(holder).second)
            continue;
        holder->propagationParseFailed();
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
