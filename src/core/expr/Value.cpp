/*
 * Implements how the values of the expression language are compared, hashed, cloned, printed and,
 * for expressions, computed on demand. Equality checks the kind with a dynamic cast and then the
 * content, and each hash draws on that same content, so equal values land in the same bucket of a
 * hash set. An expression takes its package from its place in the document, hands its source to
 * Expressions and turns a failure into the shared undefined value.
 */
#include "expr/Value.h"

#include "base/NumberText.h"
#include "expr/Expressions.h"
#include "expr/NamedValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace varnel {

std::shared_ptr<DataType> DataType::eval()
{
    // A value held outside a shared_ptr (none in the system) answers none.
    return std::static_pointer_cast<DataType>(weak_from_this().lock());
}

// Hashes the address, in step with the default equality where a value equals only itself. Kinds
// that compare by content must override both together.
int32_t DataType::hashCode() const
{
    const auto h = std::hash<const void*>{}(this);
    return static_cast<int32_t>(static_cast<uint32_t>(h ^ (h >> 32)));
}

int32_t stringHash(const std::optional<QString>& text)
{
    if (!text)
        return 777;
    // Unsigned arithmetic lets long texts wrap around instead of overflowing a signed number. "AB"
    // gives 31 * 65 + 66 = 2081; an empty text gives 0, unlike the 777 of an absent one.
    uint32_t h = 0;
    for (const QChar c : *text)
        h = 31u * h + c.unicode();
    return static_cast<int32_t>(h);
}

// --- Double ---

std::optional<QString> Double::string()
{
    // A value shown by a token is asked for its text by every measure and paint.
    if (!text_)
        text_ = NumberText::fixed(value_, 2);
    return text_;
}

std::optional<QString> Double::stringUnformated()
{
    return NumberText::shortest(value_);
}

bool Double::equals(const DataType& other) const
{
    // Follows the floating-point rules: 0.0 equals -0.0, and a NaN equals no number, itself
    // included.
    const auto* d = dynamic_cast<const Double*>(&other);
    return d && d->value_ == value_;
}

int32_t doubleHash(double value)
{
    // The preset NaN pattern stays in place for any NaN, so all of them hash alike. Only the low
    // half is returned, which drops the sign bit, so 0.0 and -0.0 agree as their equality
    // requires. Numbers such as 0.5, 1.0 and 2.0 also hash to 0 and are told apart by equals.
    uint64_t bits = 0x7FF8000000000000ull;
    if (!std::isnan(value))
        std::memcpy(&bits, &value, sizeof bits);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

int32_t Double::hashCode() const
{
    return doubleHash(value_);
}

std::shared_ptr<DataType> Double::greaterThan(const Double* other) const
{
    if (!other)
        return undefinedValue();
    return Bool::fresh(value_ > other->value_);
}

std::shared_ptr<DataType> Double::lessThan(const Double* other) const
{
    if (!other)
        return undefinedValue();
    return Bool::fresh(value_ < other->value_);
}

std::shared_ptr<DataType> Double::lessThanOrEqual(const Double* other) const
{
    if (!other)
        return undefinedValue();
    return Bool::fresh(value_ <= other->value_);
}

void Double::printMid(TabbedStream& stream) const
{
    stream.write("<");
    stream.write(value_);
    stream.write(">");
}

QString Double::toString() const
{
    return QStringLiteral("Double: ") + NumberText::fixed(value_, 2);
}

// The cast is unchecked, so the source must be a Double. The cached text goes because it belongs
// to the number just replaced.
void Double::setCloneValues(const CoreComponent& source)
{
    DataType::setCloneValues(source);
    value_ = static_cast<const Double&>(source).value_;
    text_.reset();
}

// --- Bool ---

const std::shared_ptr<Bool>& Bool::TRUE()
{
    static const auto value = std::make_shared<Bool>(Token{}, trueCode, true);
    return value;
}

const std::shared_ptr<Bool>& Bool::FALSE()
{
    static const auto value = std::make_shared<Bool>(Token{}, falseCode, true);
    return value;
}

// Not marked as shared, so unlike TRUE and FALSE the result can take a parent of its own.
std::shared_ptr<Bool> Bool::fresh(bool b)
{
    return std::make_shared<Bool>(Token{}, b ? trueCode : falseCode, false);
}

bool Bool::equals(const DataType& other) const
{
    // Only the code counts, so a fresh true equals the shared TRUE.
    const auto* b = dynamic_cast<const Bool*>(&other);
    return b && b->code_ == code_;
}

void Bool::parent(Node* p)
{
    // The parent link of a shared instance would be meaningless and would
    // leak between holders.
    if (!shared_)
        DataType::parent(p);
}

void Bool::printMid(TabbedStream& stream) const
{
    stream.write(code_ == trueCode ? "<True>" : "<False>");
}

std::shared_ptr<CoreComponent> Bool::newClone() const
{
    // A clone of a fresh value is therefore a shared one and ignores any parent set on it.
    return of(code_ == trueCode);
}

// --- Text ---

bool Text::equals(const DataType& other) const
{
    // An absent text and an empty one differ here, although string() answers an empty text for
    // both.
    const auto* t = dynamic_cast<const Text*>(&other);
    return t && t->text_ == text_;
}

int32_t Text::hashCode() const
{
    return stringHash(text_);
}

QString Text::toString() const
{
    return QStringLiteral("Text: ") + text_.value_or(QStringLiteral("null"));
}

void Text::setCloneValues(const CoreComponent& source)
{
    DataType::setCloneValues(source);
    text_ = static_cast<const Text&>(source).text_;
}

// --- ObjectType ---

bool ObjectType::equals(const DataType& other) const
{
    const auto* o = dynamic_cast<const ObjectType*>(&other);
    return o && o->color_ == color_;
}

void ObjectType::setCloneValues(const CoreComponent& source)
{
    DataType::setCloneValues(source);
    color_ = static_cast<const ObjectType&>(source).color_;
}

// --- Expression ---

std::shared_ptr<DataType> Expression::evaluate() const
{
    // Outside a book the answer is an empty text, not the undefined value, so isUndefined() is
    // false there.
    if (!book())
        return Text::make(QString());
    std::shared_ptr<DataType> result = evaluateIn(pack());
    // A hook that answers nothing must not crash the readers of the result.
    return result ? result : undefinedValue();
}

std::shared_ptr<DataType> Expression::evaluateIn(CorePackage* pack) const
{
    // The readers of an expression value (display, the writer, value sets) are
    // outside the expression engine: a failure reads as the undefined value.
    // Callers that must tell a failure apart use Expressions::evaluate.
    const auto result = Expressions::evaluate(*this, namedValuesOf(pack));
    return result.ok() ? result.value : undefinedValue();
}

int Expression::compareTo(const CoreComponent& other) const
{
    const auto* e = dynamic_cast<const Expression*>(&other);
    if (!e)
        return 0;
    // With one source absent the result is -1 or 1, and with both absent 0.
    if (!source_ || !e->source_)
        return int(source_.has_value()) - int(e->source_.has_value());
    const QString& a = *source_;
    const QString& b = *e->source_;
    // The first differing code unit decides, and its difference is the result: "ab" against "aC"
    // gives 98 - 67 = 31. If one source begins with the other, the shorter comes first.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return int(a[i].unicode()) - int(b[i].unicode());
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Compares sources without evaluating, so "1+1" and "2" are different expressions. Equality and
// hash thus stay the same when named values change.
bool Expression::equals(const DataType& other) const
{
    const auto* e = dynamic_cast<const Expression*>(&other);
    return e && e->source_ == source_;
}

int32_t Expression::hashCode() const
{
    return stringHash(source_);
}

void Expression::printMid(TabbedStream& stream) const
{
    stream.write("<");
    stream.write(source_.value_or(QStringLiteral("null")));
    stream.write(":");
    // Printing evaluates the expression anew, so a dump shows the result at that moment. The call
    // can be chained because evaluate() never returns null.
    stream.write(evaluate()->string().value_or(QStringLiteral("null")));
    stream.write(">");
}

QString Expression::toString() const
{
    return QStringLiteral("Expression: ") + source_.value_or(QStringLiteral("null"));
}

void Expression::setCloneValues(const CoreComponent& source)
{
    DataType::setCloneValues(source);
    source_ = static_cast<const Expression&>(source).source_;
}

// --- Undefined ---

const std::shared_ptr<Undefined>& Undefined::instance()
{
    // One object stands for every undefined value, so the inherited equality by identity is
    // enough.
    static const auto value = std::make_shared<Undefined>(Token{});
    return value;
}

} // namespace varnel
