#pragma once

#include "doc/Logical.h"
#include "expr/ExpressionRegistery.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace varnel {

class AbsFontManager;
class AbsPlatformFactory;
class CoreBook;
class DataType;
class ValueHolder;

// The root of one open document: its books in order, the registry of the named values that cell
// expressions read, the font manager of the faces embedded in its file, and the platform factory
// the application hands to every package. Not drawn, no boundary.
//
// Ownership: the package owns its books (through its list container), its registry and its font
// manager; the factory is shared with the application. The registry holds its holders by plain
// pointer: they register when they join the tree and leave before they die.
class CorePackage final : public Logical {
    struct Token {
        explicit Token() = default;
    };

public:
    // A package without books, font manager or factory. Only the factories below and cloning
    // make one, so every package is held by a shared_ptr: a dying holder's registry clean-up
    // relies on that.
    explicit CorePackage(Token);

    // A new document: one book from CoreBook::brandNew with its first page, an empty font
    // manager made by the factory.
    static std::shared_ptr<CorePackage> newPackage(std::shared_ptr<AbsPlatformFactory> factory);
    // An empty package for a file reader, which then adds the books it reads and loads the
    // embedded fonts into the font manager.
    static std::shared_ptr<CorePackage> brandNew(std::shared_ptr<AbsPlatformFactory> factory);

    QList<std::shared_ptr<CoreBook>> books() const;
    ExpressionRegistery& registry() { return registry_; }
    const ExpressionRegistery& registry() const { return registry_; }
    AbsFontManager* fontManager() const { return fontManager_.get(); }
    const std::shared_ptr<AbsPlatformFactory>& factory() const { return factory_; }

    // --- named values, over the registry ---
    // Registers (unregisters) a named holder and propagates its name; an unnamed holder changes
    // nothing and propagates nothing. Inside a PropagationBatch the name waits for the batch.
    void addNamed(ValueHolder* holder);
    void removeNamed(ValueHolder* holder);
    // While one lives, the names registered or unregistered in this package are only gathered;
    // the outermost batch's end propagates them all in one wave (or, for a caller that measures
    // every holder next anyway, computes that wave's values without telling any holder). A tree
    // of n named holders then registers in one wave instead of n.
    class PropagationBatch final {
    public:
        enum class End { Propagate, MeasuredAfter };
        explicit PropagationBatch(CorePackage& pack, End end = End::Propagate);
        ~PropagationBatch();
        PropagationBatch(const PropagationBatch&) = delete;
        PropagationBatch& operator=(const PropagationBatch&) = delete;

    private:
        CorePackage& pack_;
    };
    // Every holder below the package, in one batch.
    void addYourExp(CorePackage& pack) override;
    void removeYourExp(CorePackage& pack) override;
    // Tells every expression that may read the name that its value may have changed; an empty
    // name does nothing.
    using Logical::propagateDown;
    void propagateDown(const QString& name);
    // The value of the holder registered under the name; the undefined value for none.
    std::shared_ptr<DataType> valueAt(const QString& name);
    // valueAt evaluated. A failure of the evaluation (a named value that reads itself, say)
    // answers the undefined value here; the expression engine reads the registry itself.
    std::shared_ptr<DataType> evalOf(const QString& name);

    CorePackage* pack() const override { return const_cast<CorePackage*>(this); }

    QString shortName() const override { return QStringLiteral("Package"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CorePackage>(Token{}); }
    // Clones every book, in order; the registry stays empty and no font manager or factory is
    // taken over.
    void setCloneValues(const CoreComponent& source) override;

private:
    ExpressionRegistery registry_;
    std::shared_ptr<AbsFontManager> fontManager_;
    std::shared_ptr<AbsPlatformFactory> factory_;
    int batchDepth_ = 0;
    bool batchMeasuredAfter_ = false; // the outermost batch's choice
    QStringList batchNames_; // in the order met, repeats and all
};

} // namespace varnel
