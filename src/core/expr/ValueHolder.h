#pragma once

#include <QString>

#include <memory>

namespace varnel {

class DataType;
class ExpressionRegistery;

// What can be registered under a name in a package and read by identifiers:
// text cells, check boxes and expression tokens. The registry holds holders by
// plain pointer; a holder leaves the registry before it dies.
class ValueHolder {
public:
    ValueHolder() = default;
    // A copy is registered nowhere.
    ValueHolder(const ValueHolder&) {}
    ValueHolder& operator=(const ValueHolder&) { return *this; }
    virtual ~ValueHolder() = default;

    virtual bool hasName() const { return !name().isEmpty(); }
    // Empty means unnamed.
    virtual QString name() const = 0;
    virtual void name(const QString& newName) = 0;
    // The current value: a cell's text evaluated, a check box's truth value or
    // expression, an expression token's expression.
    virtual std::shared_ptr<DataType> value() = 0;

    // The holder whose value shows this one's: an expression token's cell, whose text holds
    // the token's value. None for the others.
    virtual ValueHolder* shownIn() const { return nullptr; }
    // Whether the value follows the layout as well as the named values: a cell in a chain,
    // whose text moves between the chain's cells as they reflow. What reads it is never kept
    // past the wave that computed it.
    virtual bool valueFollowsLayout() const { return false; }

    // --- re-evaluation, called by ExpressionRegistery::propagateDown ---
    // The holder's expression reads a changed name (not its own): re-measure
    // and repaint as the holder needs. Called once a wave, after the wave has
    // computed every value it reaches.
    virtual void dependencyChanged(const QString&) {}
    // The holder's expression does not parse (a check box logs its entry).
    virtual void propagationParseFailed() {}

private:
    friend class ExpressionRegistery;
    // What the registry the holder joined last keeps of it, so its reads need no lookup; set
    // and cleared by that registry only.
    const ExpressionRegistery* registry_ = nullptr;
    void* registryNode_ = nullptr;
};

} // namespace varnel
