#include "expr/ExpressionRegistery.h"

#include "expr/Expressions.h"
#include "expr/MalformedExpression.h"
#include "expr/Parser.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include <algorithm>
#include <numeric>
#include <array>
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
    std::weak_ptr<DataType> parsedValue; // the value object parsed, so a read need not compare sources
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
    int waveIndex = -1;      // its place among that wave's members
    uint64_t toldSerial = 0; // the outermost wave that last told it
    bool pending = false;    // registered or parsed anew since a wave last computed it

    bool isExpression() const { return expressionCount > 0; }
};

namespace {

// Edges grouped by their first end, in the order given: the edges of v are
// ends[start[v]] ... ends[start[v + 1] - 1]. Kept between waves for its storage.
struct Adjacency {
    std::vector<int> start;
    std::vector<int> ends;
    std::vector<int> fill;

    void assign(std::size_t n, const std::vector<std::pair<int, int>>& edges)
    {
        start.assign(n + 1, 0);
        ends.resize(edges.size());
        for (const auto& [from, to] : edges)
            ++start[std::size_t(from) + 1];
        for (std::size_t v = 0; v < n; ++v)
            start[v + 1] += start[v];
        fill.assign(start.begin(), start.end() - 1);
        for (const auto& [from, to] : edges)
            ends[std::size_t(fill[std::size_t(from)]++)] = to;
    }
    int begin(int v) const { return start[std::size_t(v)]; }
    int end(int v) const { return start[std::size_t(v) + 1]; }
};

} // namespace

// One wave's holders and order. The registry keeps a spare, so a wave of thousands of holders
// reuses the storage of the last instead of allocating it anew.
struct ExpressionRegistery::Wave {
    struct Member {
        ValueHolder* holder;
        Node* node;
        bool told;               // reached through a name other than its own: it reacts
        bool changed = false;    // a cell whose name the wave starts from: its text changed
        Node* cell = nullptr;    // the cell showing an expression token's value, when taken in
        QString reachedBy;       // the name it reacts to: the first changed name it reads,
        int reachedRank = -1;    // else the first passed on to it (the lower rank)
    };

    uint64_t serial = 0;
    QStringList first; // the changed names
    QHash<QString, int> firstAt; // the place of each changed name
    // Two of the names passed on by holders that react (and by their cells) beside the first
    // ones, enough to tell whether one differs from a given name; gathered only while some
    // holder does not parse.
    std::array<QString, 2> frames;
    std::vector<Member> members;
    // The members in the order of evaluation, part by part: part p is sequence[partStart[p]]
    // up to sequence[partStart[p + 1]].
    std::vector<int> sequence;
    std::vector<int> partStart;
    std::vector<bool> cyclic; // per part

    // --- working storage of collect and order ---
    std::vector<int> work;
    std::vector<std::pair<int, int>> edges;
    Adjacency inputs;
    std::vector<int> index;
    std::vector<int> low;
    std::vector<int> part;
    std::vector<bool> onStack;
    std::vector<int> stack;
    std::vector<std::pair<int, int>> calls;
    std::vector<int> byOrder;
    std::vector<std::pair<int, int>> byPart;
    Adjacency partMembers;
    std::vector<bool> partCyclic;
    std::vector<std::pair<int, int>> partEdges;
    std::vector<int> waiting;
    Adjacency partReaders;

    void clear()
    {
        serial = 0;
        first.clear();
        firstAt.clear();
        frames = {};
        members.clear();
        sequence.clear();
        partStart.clear();
        cyclic.clear();
        work.clear();
        edges.clear();
        stack.clear();
        calls.clear();
        byPart.clear();
        partEdges.clear();
    }
};

ExpressionRegistery::ExpressionRegistery() = default;
ExpressionRegistery::~ExpressionRegistery() = default;

ExpressionRegistery::Node* ExpressionRegistery::nodeOf(const ValueHolder* holder)
{
    if (!holder)
        return nullptr;
    // Every read asks: the holder keeps its node for the one registry it joined last.
    if (holder->registry_ == this)
        return static_cast<Node*>(holder->registryNode_);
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
        holder->registry_ = this;
        holder->registryNode_ = node.get();
    }
    return *node;
}

void ExpressionRegistery::dropIfUnused(const ValueHolder* holder)
{
    Node* node = nodeOf(holder);
    if (!node || node->namedCount > 0 || node->expressionCount > 0)
        return;
    setReads(*node, {});
    unparsed_.erase(node->order);
    if (holder->registry_ == this) {
        node->holder->registry_ = nullptr;
        node->holder->registryNode_ = nullptr;
    }
    nodes_.erase(holder);
    ++nodesDropped_;
}

void ExpressionRegistery::setReads(Node& node, std::vector<QString> reads)
{
    if (node.readsKnown && reads == node.reads)
        return;
    for (const QString& name : node.reads) {
        const auto it = readers_.find(name);
        if (it == readers_.end())
            continue;
        std::erase(*it, &node);
        if (it->empty())
            readers_.erase(it);
    }
    for (const QString& name : reads)
        readers_[name].push_back(&node);
    node.reads = std::move(reads);
    node.readsKnown = true;
}

void ExpressionRegistery::ensureParsed(ValueHolder* holder, Node& node, const QString& source)
{
    if (node.parsedSource == source)
        return;
    node.parsed = ParsedExpression::parse(source, this);
    node.parsedSource = source;
    node.parsedValue.reset();
    setReads(node, node.parsed->names());
    if (node.parsed->ok())
        unparsed_.erase(node.order);
    else
        unparsed_[node.order] = holder;
    node.kept.reset();
    node.pending = true;
    pending_.push_back(holder);
}

bool ExpressionRegistery::ensureParsed(ValueHolder* holder, Node& node, const std::shared_ptr<DataType>& value)
{
    if (!value || !value->isExpression())
        return false;
    // Expression values never change their source: the same object needs no comparison.
    const bool same = node.parsedSource && !node.parsedValue.owner_before(value) && !value.owner_before(node.parsedValue);
    if (!same) {
        ensureParsed(holder, node, value->rawString().value_or(QString()));
        node.parsedValue = value;
    }
    return true;
}

// --- registration ---

void ExpressionRegistery::addNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_[holder->name()] = holder;
    lookup_.insert(holder->name(), holder);
    named_.push_back(holder);
    ++nodeFor(holder).namedCount;
}

void ExpressionRegistery::removeNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    names_.erase(holder->name());
    lookup_.remove(holder->name());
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
    if (!ensureParsed(holder, node, holder->value())) {
        setReads(node, {});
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
    setReads(*node, {});
    node->readsKnown = false;
    dropIfUnused(holder);
}

void ExpressionRegistery::forget(const ValueHolder* holder)
{
    if (!holder)
        return;
    std::erase_if(names_, [holder](const auto& entry) { return entry.second == holder; });
    lookup_.removeIf([holder](const auto& entry) { return entry.value() == holder; });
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

ValueHolder* ExpressionRegistery::holderNamed(const QString& name) const
{
    return lookup_.value(name, nullptr);
}

std::shared_ptr<DataType> ExpressionRegistery::valueAt(const QString& name)
{
    ValueHolder* holder = holderNamed(name);
    if (!holder)
        return undefinedValue();
    auto value = holder->value();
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
    if (!ensureParsed(holder, node, value)) {
        node.kept.reset();
        node.pending = false;
        return {value ? value->eval() : undefinedValue(), QString()};
    }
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
    setReads(node, parsed.names());
    return parsed.eval(holder);
}

ExpressionResult ExpressionRegistery::evaluateOwn(const ValueHolder* holder, const QString& source)
{
    Node* node = nodeOf(holder);
    if (peeking_) {
        // Only the names of the cell's text are wanted: nothing is evaluated.
        if (node && holder == peekTarget_) {
            setReads(*node, ParsedExpression::parse(source, this).names());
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
        return expressionResult(*node);
    }
    if (const ExpressionResult* kept = keptResult(*node))
        return *kept;
    return evaluateCellLike(holder, *node, source);
}

ExpressionResult ExpressionRegistery::expressionResult(Node& node)
{
    if (const ExpressionResult* kept = settledResult(node))
        return *kept;
    // A wave computing its values reads one it has not reached yet: computed now, once.
    if (computingDepth_ > 0 && node.waveSerial == waveSerial_)
        return computeKept(node.holder, node);
    return node.parsed->eval(node.holder);
}

std::optional<ExpressionResult> ExpressionRegistery::resultOf(const ValueHolder* holder)
{
    Node* node = nodeOf(holder);
    if (!node || !node->isExpression() || peeking_)
        return std::nullopt;
    if (!ensureParsed(node->holder, *node, node->holder->value()))
        return std::nullopt;
    return expressionResult(*node);
}

std::shared_ptr<DataType> ExpressionRegistery::evalOf(const QString& name)
{
    ValueHolder* holder = peeking_ ? nullptr : holderNamed(name);
    if (!holder)
        return undefinedValue();
    if (isEvaluating(holder))
        throw MalformedExpression("named value depends on itself: " + name.toStdString());
    if (holder->valueFollowsLayout())
        ++layoutReads_;
    Node* node = nodeOf(holder);
    auto value = node && !node->isExpression() ? nullptr : holder->value();
    if (node && ensureParsed(holder, *node, value)) {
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
        ExpressionResult result = node && node->isExpression()
            ? expressionResult(*node)
            : evaluateOwn(holder, value->rawString().value_or(QString()));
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
    std::unique_ptr<Wave> kept = spareWave_ ? std::move(spareWave_) : std::make_unique<Wave>();
    kept->clear();
    struct Spare {
        ExpressionRegistery& registry;
        std::unique_ptr<Wave>& wave;
        ~Spare()
        {
            if (!registry.spareWave_)
                registry.spareWave_ = std::move(wave);
        }
    } spare{*this, kept};
    Wave& wave = *kept;
    for (const QString& name : names) {
        if (name.isEmpty() || wave.firstAt.contains(name))
            continue;
        wave.firstAt.insert(name, int(wave.first.size()));
        wave.first.append(name);
    }
    if (wave.first.isEmpty() && (how == Tell::Holders || pending_.empty()))
        return;
    wave.serial = ++waveSerial_;
    const bool outermost = waveDepth_ == 0;
    if (outermost)
        outermostSerial_ = wave.serial;
    ++waveDepth_;
    struct EndWave {
        ExpressionRegistery& registry;
        bool outermost;
        ~EndWave()
        {
            if (--registry.waveDepth_ == 0 && outermost)
                registry.outermostSerial_ = 0;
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
    std::vector<int>& work = wave.work;
    wave.members.reserve(pending_.size() + 16);
    const bool gatherFrames = !unparsed_.empty();
    const auto reachNode = [&](Node* node, bool told) -> Wave::Member& {
        if (node->waveSerial != wave.serial) {
            node->waveSerial = wave.serial;
            node->waveIndex = int(wave.members.size());
            wave.members.push_back({node->holder, node, told, false, nullptr, QString(), -1});
            work.push_back(node->waveIndex);
        } else if (told && !wave.members[std::size_t(node->waveIndex)].told) {
            wave.members[std::size_t(node->waveIndex)].told = true;
            work.push_back(node->waveIndex);
        }
        return wave.members[std::size_t(node->waveIndex)];
    };
    const auto readersOf = [&](const QString& name, bool told) {
        const auto it = readers_.constFind(name);
        if (it == readers_.constEnd())
            return;
        const auto first = wave.firstAt.constFind(name);
        for (Node* reader : *it) {
            const bool reacts = told && reader->holder->name() != name;
            Wave::Member& member = reachNode(reader, reacts);
            if (!reacts)
                continue;
            // Changed names rank by their place among them, the others after them by their
            // place in the reader's expression.
            int rank = first != wave.firstAt.constEnd() ? *first : -1;
            if (rank < 0) {
                const auto read = std::find(reader->reads.begin(), reader->reads.end(), name);
                rank = int(wave.first.size() + (read - reader->reads.begin()));
            }
            if (member.reachedRank < 0 || rank < member.reachedRank) {
                member.reachedRank = rank;
                member.reachedBy = name;
            }
        }
    };

    for (const QString& name : std::as_const(wave.first)) {
        // A changed cell is taken in to have its text's names read again.
        if (Node* node = nodeOf(holderNamed(name)); node && !node->isExpression())
            reachNode(node, false).changed = true;
        readersOf(name, true);
    }
    for (ValueHolder* holder : std::exchange(pending_, {}))
        if (Node* node = nodeOf(holder); node && node->isExpression())
            reachNode(node, false);
    while (!work.empty()) {
        const int at = work.back();
        work.pop_back();
        ValueHolder* holder = wave.members[std::size_t(at)].holder;
        const bool told = wave.members[std::size_t(at)].told;
        const QString own = holder->name();
        if (!own.isEmpty()) {
            if (told && gatherFrames && !wave.firstAt.contains(own)) {
                if (wave.frames[0].isEmpty())
                    wave.frames[0] = own;
                else if (wave.frames[1].isEmpty() && own != wave.frames[0])
                    wave.frames[1] = own;
            }
            readersOf(own, told);
        }
        // The token's value is part of its cell's text, and so of the cell's value.
        if (wave.members[std::size_t(at)].node->isExpression()) {
            Node* cell = wave.members[std::size_t(at)].cell;
            if (!cell)
                if (Node* shown = nodeOf(holder->shownIn()); shown && shown->namedCount > 0)
                    cell = wave.members[std::size_t(at)].cell = shown;
            if (cell)
                reachNode(cell, told);
        }
    }

    for (const auto& member : wave.members)
        if (!member.node->isExpression() && (member.changed || !member.node->readsKnown))
            refreshReads(member.holder, *member.node);
}

void ExpressionRegistery::refreshReads(ValueHolder* holder, Node& node)
{
    // The cell's value is asked with nothing evaluated: its own evaluation records the names
    // of its text, and the expression tokens in it show what they keep.
    setReads(node, {});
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
    const auto positionOf = [&wave](const Node* node) {
        return node && node->waveSerial == wave.serial ? node->waveIndex : -1;
    };
    // (reader, what it reads)
    std::vector<std::pair<int, int>>& edges = wave.edges;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& member = wave.members[i];
        for (const QString& name : member.node->reads)
            if (const int j = positionOf(nodeOf(holderNamed(name))); j >= 0)
                edges.emplace_back(int(i), j);
        if (const int cell = positionOf(member.cell); cell >= 0)
            edges.emplace_back(cell, int(i));
    }
    Adjacency& inputs = wave.inputs;
    inputs.assign(n, edges);

    // The strongly connected parts (Tarjan's, with its own stack): a part of more than one
    // holder, or one that reads itself, is a cycle.
    std::vector<int>& index = wave.index;
    std::vector<int>& low = wave.low;
    std::vector<int>& part = wave.part;
    std::vector<bool>& onStack = wave.onStack;
    std::vector<int>& stack = wave.stack;
    std::vector<std::pair<int, int>>& calls = wave.calls; // (holder, its next input)
    index.assign(n, -1);
    low.assign(n, 0);
    part.assign(n, -1);
    onStack.assign(n, false);
    int counter = 0;
    int parts = 0;
    // Registration order from here on, so the wave is the same from run to run however its
    // holders were met.
    const auto earlier = [&wave](int a, int b) {
        return wave.members[std::size_t(a)].node->order < wave.members[std::size_t(b)].node->order;
    };
    std::vector<int>& byOrder = wave.byOrder;
    byOrder.resize(n);
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::sort(byOrder.begin(), byOrder.end(), earlier);
    for (const int root : byOrder) {
        if (index[std::size_t(root)] >= 0)
            continue;
        const auto enter = [&](int v) {
            index[std::size_t(v)] = low[std::size_t(v)] = counter++;
            stack.push_back(v);
            onStack[std::size_t(v)] = true;
            calls.emplace_back(v, inputs.begin(v));
        };
        enter(root);
        while (!calls.empty()) {
            auto& [v, next] = calls.back();
            if (next < inputs.end(v)) {
                const int w = inputs.ends[std::size_t(next++)];
                if (index[std::size_t(w)] < 0)
                    enter(w); // invalidates v and next
                else if (onStack[std::size_t(w)])
                    low[std::size_t(v)] = std::min(low[std::size_t(v)], index[std::size_t(w)]);
                continue;
            }
            const int done = v;
            calls.pop_back();
            if (!calls.empty()) {
                int& callerLow = low[std::size_t(calls.back().first)];
                callerLow = std::min(callerLow, low[std::size_t(done)]);
            }
            if (low[std::size_t(done)] != index[std::size_t(done)])
                continue;
            int w = -1;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[std::size_t(w)] = false;
                part[std::size_t(w)] = parts;
            } while (w != done);
            ++parts;
        }
    }

    // The members of each part, in registration order; a part is keyed by its first member.
    std::vector<std::pair<int, int>>& byPart = wave.byPart;
    for (const int i : byOrder)
        byPart.emplace_back(part[std::size_t(i)], i);
    Adjacency& members = wave.partMembers;
    members.assign(std::size_t(parts), byPart);
    std::vector<bool>& cyclic = wave.partCyclic;
    cyclic.assign(std::size_t(parts), false);
    std::vector<std::pair<int, int>>& partEdges = wave.partEdges;
    std::vector<int>& waiting = wave.waiting;
    waiting.assign(std::size_t(parts), 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int reader = part[i];
        for (int e = inputs.begin(int(i)); e < inputs.end(int(i)); ++e) {
            const int read = part[std::size_t(inputs.ends[std::size_t(e)])];
            if (read == reader) {
                cyclic[std::size_t(reader)] = true;
                continue;
            }
            partEdges.emplace_back(read, reader);
            ++waiting[std::size_t(reader)];
        }
    }
    Adjacency& readers = wave.partReaders;
    readers.assign(std::size_t(parts), partEdges);

    // Readers after what they read; among the parts ready at one time, the one registered first.
    const auto keyOf = [&](int p) {
        return wave.members[std::size_t(members.ends[std::size_t(members.begin(p))])].node->order;
    };
    std::priority_queue<std::pair<uint64_t, int>, std::vector<std::pair<uint64_t, int>>, std::greater<>> ready;
    for (int p = 0; p < parts; ++p) {
        if (members.end(p) - members.begin(p) > 1)
            cyclic[std::size_t(p)] = true;
        if (waiting[std::size_t(p)] == 0)
            ready.emplace(keyOf(p), p);
    }
    while (!ready.empty()) {
        const int p = ready.top().second;
        ready.pop();
        wave.partStart.push_back(int(wave.sequence.size()));
        wave.cyclic.push_back(cyclic[std::size_t(p)]);
        for (int m = members.begin(p); m < members.end(p); ++m)
            wave.sequence.push_back(members.ends[std::size_t(m)]);
        for (int r = readers.begin(p); r < readers.end(p); ++r) {
            const int reader = readers.ends[std::size_t(r)];
            if (--waiting[std::size_t(reader)] == 0)
                ready.emplace(keyOf(reader), reader);
        }
    }
    wave.partStart.push_back(int(wave.sequence.size()));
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
    for (std::size_t p = 0; p + 1 < wave.partStart.size(); ++p) {
        const int first = wave.partStart[p];
        const int end = wave.partStart[p + 1];
        if (!wave.cyclic[p]) {
            const auto& member = wave.members[std::size_t(wave.sequence[std::size_t(first)])];
            if (member.node->isExpression() && !member.node->kept)
                computeKept(member.holder, *member.node);
            continue;
        }
        // A cycle has no value: each member reads as a holder that reads itself, and so does
        // whatever reads a member.
        for (int m = first; m < end; ++m) {
            Node& node = *wave.members[std::size_t(wave.sequence[std::size_t(m)])].node;
            node.pending = false;
            node.kept = ExpressionResult{nullptr, QStringLiteral("named value depends on itself")};
            node.keptFollowsLayout = false;
            node.keptSerial = wave.serial;
        }
    }
}

void ExpressionRegistery::tell(Wave& wave)
{
    const uint64_t dropped = nodesDropped_;
    for (const int i : wave.sequence) {
        const auto& member = wave.members[std::size_t(i)];
        if (!member.told)
            continue;
        // It may have left the registry while an earlier holder reacted.
        Node* node = nodesDropped_ == dropped ? member.node : nodeOf(member.holder);
        if (!node || !node->isExpression() || node->toldSerial == outermostSerial_)
            continue;
        node->toldSerial = outermostSerial_;
        member.holder->dependencyChanged(member.reachedBy);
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
        const bool otherFrame = (!wave.frames[0].isEmpty() && wave.frames[0] != own)
            || (!wave.frames[1].isEmpty() && wave.frames[1] != own);
        const bool onlyOwn = wave.first.size() == 1 && wave.first.front() == own && !otherFrame;
        if (onlyOwn || node->toldSerial == outermostSerial_)
            continue;
        node->toldSerial = outermostSerial_;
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
