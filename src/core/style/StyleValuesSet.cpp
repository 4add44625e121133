#include "style/StyleValuesSet.h"

namespace varnel {

namespace {

const QString& mixedWord()
{
    static const QString word = QStringLiteral("Mixed");
    return word;
}

} // namespace

void StyleValuesSet::addAll(const StyleValuesSet& other)
{
    // A set merged with itself gains nothing (and must not insert while iterating).
    if (&other == this)
        return;
    for (const auto& value : other.values_)
        values_.insert(value);
}

bool StyleValuesSet::isMixed() const
{
    if (values_.size() != 1)
        return values_.size() > 1;
    const auto* text = dynamic_cast<const Text*>(values_.begin()->get());
    return text && text->text().value_or(QString()) == mixedWord();
}

std::shared_ptr<DataType> StyleValuesSet::singleValue() const
{
    if (values_.empty() || isMixed())
        return Text::make(mixedWord());
    return *values_.begin();
}

} // namespace varnel
