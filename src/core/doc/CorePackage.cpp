/*
 * Builds a package with its books and spreads changes of named values through the registry. Adding
 * or removing a named value changes the registry first and then reports the name to propagateDown.
 * Outside a batch that starts a wave at once; inside one the names are collected, and the end of
 * the outermost batch hands them to the registry together.
 */
#include "doc/CorePackage.h"

#include "doc/CoreBook.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"
#include "expr/MalformedExpression.h"
#include "expr/Value.h"
#include "expr/ValueHolder.h"

#include <exception>
#include <utility>

namespace varnel {

CorePackage::CorePackage(Token)
{
    setChildren(std::make_shared<ManyComposite>());
}

std::shared_ptr<CorePackage> CorePackage::newPackage(std::shared_ptr<AbsPlatformFactory> factory)
{
    auto pack = brandNew(std::move(factory));
    auto book = CoreBook::brandNew();
    book->addNewPage();
    pack->add(book);
    return pack;
}

std::shared_ptr<CorePackage> CorePackage::brandNew(std::shared_ptr<AbsPlatformFactory> factory)
{
    auto pack = std::make_shared<CorePackage>(Token{});
    pack->factory_ = std::move(factory);
    // Without a factory the package gets no font manager here.
    if (pack->factory_)
        pack->fontManager_ = pack->factory_->newFontManager();
    return pack;
}

QList<std::shared_ptr<CoreBook>> CorePackage::books() const
{
    QList<std::shared_ptr<CoreBook>> list;
    for (const auto& child : children()->iterator())
        if (auto book = std::dynamic_pointer_cast<CoreBook>(child))
            list.append(book);
    return list;
}

void CorePackage::addNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    registry_.addNamed(holder);
    propagateDown(holder->name());
}

void CorePackage::removeNamed(ValueHolder* holder)
{
    if (!holder || !holder->hasName())
        return;
    registry_.removeNamed(holder);
    propagateDown(holder->name());
}

CorePackage::PropagationBatch::PropagationBatch(CorePackage& pack, End end)
    : pack_(pack)
{
    // Only the outermost batch chooses how the names are handled; a nested one just deepens the
    // count, and its end argument is ignored.
    if (pack_.batchDepth_++ == 0)
        pack_.batchMeasuredAfter_ = end == End::MeasuredAfter;
}

CorePackage::PropagationBatch::~PropagationBatch()
{
    if (--pack_.batchDepth_ > 0)
        return;
    // The list is emptied before the test below, so the names are gone even when an exception is
    // unwinding and no wave runs.
    const QStringList names = std::exchange(pack_.batchNames_, {});
    if (std::uncaught_exceptions() != 0)
        return;
    if (pack_.batchMeasuredAfter_)
        pack_.registry_.reevaluate(names);
    else
        pack_.registry_.propagateDown(names);
}

void CorePackage::addYourExp(CorePackage& pack)
{
    // Its destructor runs after the call below, so the names reported during that call go out
    // together.
    PropagationBatch batch(pack);
    Logical::addYourExp(pack);
}

void CorePackage::removeYourExp(CorePackage& pack)
{
    PropagationBatch batch(pack);
    Logical::removeYourExp(pack);
}

void CorePackage::propagateDown(const QString& name)
{
    if (batchDepth_ == 0)
        registry_.propagateDown(name);
    else if (!name.isEmpty())
        batchNames_.append(name); // the wave drops repeats
}

std::shared_ptr<DataType> CorePackage::valueAt(const QString& name)
{
    return registry_.valueAt(name);
}

std::shared_ptr<DataType> CorePackage::evalOf(const QString& name)
{
    try {
        // A malformed expression reads as Undefined; other exceptions pass through to the caller.
        return registry_.evalOf(name);
    } catch (const MalformedExpression&) {
        return Undefined::instance();
    }
}

void CorePackage::setCloneValues(const CoreComponent& source)
{
    const auto* other = dynamic_cast<const CorePackage*>(&source);
    if (!other)
        return;
    // The books are cloned rather than shared, and a null copy is skipped.
    for (const auto& book : other->books())
        if (auto copy = cloneAs(*book))
            add(copy);
}

} // namespace varnel
