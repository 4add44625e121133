#pragma once

#include "base/VnlObj.h"
#include "ops/StyleOperations.h"
#include "ops/TextTipI.h"
#include "style/StyleExec.h"
#include "style/StyleValuesSet.h"

#include <QList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace varnel {

class CoreBook;
class CorePage;
class Part;
class TextStyle;
class Tooltip;

// Stands between a tool state and the style commands for one cascade level: it knows the
// elements of that level the selection touches (its targets, in order), reads the values of one
// property over them, and for a change has the matching builder make one composite over them,
// recorded as one undo step on the state's list. Made afresh for every query or change, or kept
// for the queries of one read scope.
//
// Ownership: the agent holds its targets for its short life; the state it acts for is passed
// into each call, never kept.
class AbsActionAgent : public VnlObj {
public:
    explicit AbsActionAgent(StyleTargets targets = {})
        : targets_(std::move(targets))
    {
    }

    const StyleTargets& targets() const { return targets_; }

    // Each records one composite on the state's list, or does nothing where the agent's kind
    // has no builder for the entry (or the state has no list).
    virtual void execGraphStylePageOperations(const ExecValue&, std::shared_ptr<AbsDeriveExec>, Tooltip&) {}
    virtual void execGraphStylePartOperations(const ExecValue&, std::shared_ptr<AbsDeriveExec>, Tooltip&, bool) {}
    virtual void execTextStyleOperations(const ExecValue&, std::shared_ptr<AbsDeriveExec>, Tooltip&, bool, bool) {}
    // The distinct values of the reader's property over the targets; empty without targets.
    virtual StyleValuesSet styleSet(const AbsStyleBasicExec& reader) const;
    // Kept for a read scope (StyleReadScope): the agent may keep what its first query found.
    void keepFound() { keepFound_ = true; }
    bool keepsFound() const { return keepFound_; }

private:
    StyleTargets targets_;
    bool keepFound_ = false;
};

// Targets are books.
class StyleBookActionAgent final : public AbsActionAgent {
public:
    using AbsActionAgent::AbsActionAgent;
    void execGraphStylePageOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip) override;
    void execGraphStylePartOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip,
                                      bool shift) override;
    void execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip, bool shift,
                                 bool cache) override;
    QString shortName() const override { return QStringLiteral("StyleBookActionAgent"); }
};

// Targets are parts.
class StylePartActionAgent final : public AbsActionAgent {
public:
    using AbsActionAgent::AbsActionAgent;
    void execGraphStylePartOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip,
                                      bool shift) override;
    void execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip, bool shift,
                                 bool cache) override;
    QString shortName() const override { return QStringLiteral("StylePartActionAgent"); }
};

// Targets are pages.
class StylePageActionAgent final : public AbsActionAgent {
public:
    using AbsActionAgent::AbsActionAgent;
    void execGraphStylePageOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip) override;
    QString shortName() const override { return QStringLiteral("StylePageActionAgent"); }
};

// Tokens of a text that answer alike: a visible token's values are its own style's, so tokens
// sharing an interned style and a kind (paragraph or not) are read once, through the first; the
// second member is read too where a value is unequal to itself (NaN), which stays more than one
// value, as it would be read member by member. Elements that are no token stand alone.
struct StyleReadGroup {
    const DocElement* first;
    const DocElement* second = nullptr;
};
std::vector<StyleReadGroup> groupedByStyle(const std::vector<const DocElement*>& elements);

// Builds those groups element by element, so that a walk can group what it visits as it goes.
class StyleReadGrouping {
public:
    void add(const DocElement* element);
    std::vector<StyleReadGroup> take() { return std::move(groups_); }

private:
    struct Key {
        const TextStyle* style;
        bool parag;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<const TextStyle*>()(k.style) ^ size_t(k.parag); }
    };
    std::unordered_map<Key, size_t, KeyHash> groupOf_;
    std::vector<StyleReadGroup> groups_;
    // Neighbours mostly share their style: the last token's group is tried before the map.
    std::optional<std::pair<Key, size_t>> last_;
};

// Targets are paragraphs; the state that asks is the text selection, which the builder works on.
class StyleParagActionAgent final : public AbsActionAgent {
public:
    using AbsActionAgent::AbsActionAgent;
    void execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip, bool shift,
                                 bool cache) override;
    // Over the paragraphs grouped by style, grouped at the first query.
    StyleValuesSet styleSet(const AbsStyleBasicExec& reader) const override;
    QString shortName() const override { return QStringLiteral("StyleParagActionAgent"); }

private:
    mutable std::optional<std::vector<StyleReadGroup>> groups_;
};

// The range sub-state of a text selection as the span agent reads it: the visible tokens the
// range covers, from the first one it holds a character of, up to and without the token where
// it ends at character 0 (a range from the end of one token starts at the next).
class SpanTipI : public virtual TextTipI {
public:
    virtual std::vector<const DocElement*> spanTokens() const = 0;
    // Those tokens grouped by style; a state may group them on its one walk over the range.
    virtual std::vector<StyleReadGroup> spanGroups() const { return groupedByStyle(spanTokens()); }
};

// No targets: the text selection's range sub-state, through which the builder finds the text.
class StyleSpanActionAgent final : public AbsActionAgent {
public:
    explicit StyleSpanActionAgent(std::shared_ptr<SpanTipI> spanTip)
        : spanTip_(std::move(spanTip))
    {
    }
    const std::shared_ptr<SpanTipI>& spanTip() const { return spanTip_; }
    void execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, Tooltip& tip, bool shift,
                                 bool cache) override;
    StyleValuesSet styleSet(const AbsStyleBasicExec& reader) const override;
    QString shortName() const override { return QStringLiteral("StyleSpanActionAgent"); }

private:
    std::shared_ptr<SpanTipI> spanTip_;
    // The range's tokens grouped by style, kept from the first query while the agent keeps what
    // it found; else found anew at each.
    mutable std::optional<std::vector<StyleReadGroup>> groups_;
};

// While one lives, a state's value-set queries reuse the agent it made for a level, with the
// elements that agent found: a window refresh reads and changes nothing, so the many controls of
// one level walk the selection once. UI thread only; scopes nest; the agents go with the outermost.
class StyleReadScope final {
public:
    StyleReadScope();
    ~StyleReadScope();
    StyleReadScope(const StyleReadScope&) = delete;
    StyleReadScope& operator=(const StyleReadScope&) = delete;

    // The state's agent for the level: the one made for it in this scope, else a new one (kept
    // while a scope lives).
    static std::shared_ptr<AbsActionAgent> agent(Tooltip& tip, int32_t level);
    // The outermost living scope's number, never repeated; 0 while none lives.
    static uint64_t current();
};

// The targets an agent holds: the shared owners of the elements, each that has one.
template <class T>
StyleTargets heldTargets(const QList<T*>& elements)
{
    StyleTargets targets;
    for (T* element : elements)
        if (auto owner = heldAs<DocElement>(element))
            targets.push_back(std::move(owner));
    return targets;
}

// The agent of a selection of parts or of a page: the book agent over books at level 1, the part
// agent over parts at 2, the page agent over pages at 5; none at the text levels and any other.
std::shared_ptr<AbsActionAgent> partLevelAgent(int32_t level, const QList<CoreBook*>& books, const QList<Part*>& parts,
                                               const QList<CorePage*>& pages);

} // namespace varnel
