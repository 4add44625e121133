#pragma once

#include "doc/Node.h"
#include "style/VnlColor.h"

#include <QString>

#include <optional>

namespace varnel {

// Base of the data values and of the point and rectangle values of geometry.
class Value : public Node {
public:
    virtual bool isExpression() const { return false; }
};

// Base of the values of the expression language. Values are immutable after
// construction and shared by reference; they are not interned: each is a fresh
// object comparing by value where its kind says so. Only Undefined and the two
// truth values are shared.
class DataType : public Value {
public:
    // The `bool` of the value kinds: only a true Bool (or an expression giving
    // one) is true.
    virtual bool boolValue() { return false; }
    virtual bool isUndefined() { return false; }
    virtual double number() { return -999.0; }
    virtual std::optional<QString> rawString() { return string(); }
    virtual std::optional<QString> string() { return std::nullopt; }
    virtual std::optional<QString> stringUnformated() { return string(); }
    std::shared_ptr<DataType> eval() override;

    // Equality and hashing as each kind defines them; by default a value equals
    // only itself.
    virtual bool equals(const DataType& other) const { return this == &other; }
    virtual int32_t hashCode() const;
};

// Hashing adaptors so values can sit in hash sets by value.
struct DataTypeHash {
    size_t operator()(const std::shared_ptr<DataType>& v) const { return v ? size_t(uint32_t(v->hashCode())) : 0; }
};
struct DataTypeEqual {
    bool operator()(const std::shared_ptr<DataType>& a, const std::shared_ptr<DataType>& b) const
    {
        return a == b || (a && b && a->equals(*b));
    }
};

class Bool;

// Numbers, and also sizes, spaces, alignment codes, opacities and path-point
// coordinates.
class Double final : public DataType {
public:
    explicit Double(double value = 0.0)
        : value_(value)
    {
    }
    static std::shared_ptr<Double> make(double value) { return std::make_shared<Double>(value); }

    double value() const { return value_; }

    double number() override { return value_; }
    std::optional<QString> string() override;          // two decimals, formatted once
    std::optional<QString> stringUnformated() override; // shortest round-trip form
    bool equals(const DataType& other) const override;
    int32_t hashCode() const override;

    // New truth values; the undefined value when the other is absent; a NaN
    // on either side compares false.
    std::shared_ptr<DataType> greaterThan(const Double* other) const;
    std::shared_ptr<DataType> lessThan(const Double* other) const;
    std::shared_ptr<DataType> lessThanOrEqual(const Double* other) const;

    QString shortName() const override { return QStringLiteral("Double"); }
    void printMid(TabbedStream& stream) const override;
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Double>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    double value_;
    std::optional<QString> text_; // what string() answered: a value never changes
};

// A truth value: code 22 is true, 11 false. The shared TRUE and FALSE are what
// the operators hand out; tests go by the code.
class Bool final : public DataType {
public:
    static constexpr int32_t trueCode = 22;
    static constexpr int32_t falseCode = 11;

    static const std::shared_ptr<Bool>& TRUE();
    static const std::shared_ptr<Bool>& FALSE();
    static const std::shared_ptr<Bool>& of(bool b) { return b ? TRUE() : FALSE(); }
    // A fresh truth value (the comparisons of Double build one each time).
    static std::shared_ptr<Bool> fresh(bool b);

    int32_t code() const { return code_; }

    bool boolValue() override { return code_ == trueCode; }
    bool equals(const DataType& other) const override;
    int32_t hashCode() const override { return code_; }
    using DataType::parent;
    void parent(Node* p) override;

    QString shortName() const override { return QStringLiteral("Bool"); }
    void printMid(TabbedStream& stream) const override;
    // The clone of a truth value is the shared instance of the same truth.
    std::shared_ptr<CoreComponent> newClone() const override;

    struct Token {};
    Bool(Token, int32_t code, bool shared)
        : code_(code)
        , shared_(shared)
    {
    }

private:
    int32_t code_;
    bool shared_;
};

// A text, possibly absent.
class Text final : public DataType {
public:
    explicit Text(std::optional<QString> text = std::nullopt)
        : text_(std::move(text))
    {
    }
    static std::shared_ptr<Text> make(std::optional<QString> text) { return std::make_shared<Text>(std::move(text)); }

    const std::optional<QString>& text() const { return text_; }

    std::optional<QString> string() override { return text_ ? *text_ : QString(); }
    bool equals(const DataType& other) const override;
    int32_t hashCode() const override;

    QString shortName() const override { return QStringLiteral("Text"); }
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Text>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    std::optional<QString> text_;
};

// A colour in value sets.
class ObjectType final : public DataType {
public:
    explicit ObjectType(VnlColor color = VnlColor::fromArgb(0))
        : color_(color)
    {
    }

    const VnlColor& color() const { return color_; }

    std::optional<QString> string() override { return color_.toString(); }
    bool equals(const DataType& other) const override;
    int32_t hashCode() const override { return color_.hashCode(); }

    QString shortName() const override { return QStringLiteral("ObjectType"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ObjectType>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    VnlColor color_;
};

// An empty stamp value: it records no time, only its own object id. Log entries
// take a fresh one as their stamp.
class Date final : public DataType {
public:
    QString shortName() const override { return QStringLiteral("Date"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Date>(); }
};

// The single undefined value: every answer that means no value, unset or
// inherit marker.
class Undefined final : public DataType {
public:
    static const std::shared_ptr<Undefined>& instance();

    bool isUndefined() override { return true; }
    std::optional<QString> string() override { return QString(); }
    using DataType::parent;
    void parent(Node*) override {}

    QString shortName() const override { return QStringLiteral("<Undefined>"); }
    std::shared_ptr<CoreComponent> newClone() const override { return instance(); }

    struct Token {};
    explicit Undefined(Token) {}
};

// Utility: the shared undefined value typed as DataType.
inline std::shared_ptr<DataType> undefinedValue()
{
    return Undefined::instance();
}

// A value computed from its source text whenever it is asked: nothing is cached,
// so each answer follows the named values the source reads at that moment. Its
// parent is the holder (an expression token or a check box); evaluation finds the
// package by walking up from it.
class Expression : public DataType {
public:
    explicit Expression(std::optional<QString> source = std::nullopt)
        : source_(std::move(source))
    {
    }
    static std::shared_ptr<Expression> make(std::optional<QString> source)
    {
        return std::make_shared<Expression>(std::move(source));
    }

    const std::optional<QString>& source() const { return source_; }

    // Outside a book: a new empty Text. Otherwise evaluateIn over the book's
    // package; a failed expression reads as the undefined value (callers that
    // must see the failure use the expression API).
    std::shared_ptr<DataType> evaluate() const;

    bool isExpression() const override { return true; }
    bool boolValue() override { return evaluate()->boolValue(); }
    bool isUndefined() override { return evaluate()->isUndefined(); }
    double number() override { return evaluate()->number(); }
    std::optional<QString> rawString() override { return source_; }
    std::optional<QString> string() override { return evaluate()->string(); }
    std::optional<QString> stringUnformated() override { return evaluate()->stringUnformated(); }
    std::shared_ptr<DataType> eval() override { return evaluate(); }

    // Expressions order by their sources, code unit by code unit (an absent
    // source first); against any other kind the answer is 0.
    int compareTo(const CoreComponent& other) const override;
    bool equals(const DataType& other) const override;
    int32_t hashCode() const override;

    QString shortName() const override { return QStringLiteral("Exp"); }
    void printMid(TabbedStream& stream) const override;
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Expression>(); }
    void setCloneValues(const CoreComponent& source) override;

protected:
    // The hook of the expression language: parse the source over the package
    // (none when the book has no package) and evaluate it once. Until the parser
    // is built nothing parses, and the answer is Undefined.
    virtual std::shared_ptr<DataType> evaluateIn(CorePackage* pack) const;

private:
    std::optional<QString> source_;
};

// The standard 16-bit string hash (h = 31*h + unit), 777 for an absent text.
int32_t stringHash(const std::optional<QString>& text);

// The low 32 bits of the IEEE-754 pattern of a double, NaN taken as the canonical
// NaN: the hash of numbers wherever values and styles are hashed.
int32_t doubleHash(double value);

} // namespace varnel
