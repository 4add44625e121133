#pragma once

#include "base/VnlObj.h"
#include "expr/Symbols.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace varnel {

class NamedValues;
class Scanner;

// Parses one expression text into an operator tree and answers its value or
// whether it refers to a name. One parser serves one evaluation or one
// dependency question: construct, parse, then eval or dependsOn any number of
// times. It owns every unit it made (the unit store); the list and tree links
// between units do not own. Failures raise MalformedExpression; callers outside
// the expression engine use Expressions.h instead.
class Parser final : public VnlObj {
public:
    // Deeper trees, or more nested parenthesis groups, make the text malformed,
    // so folding, evaluation and dumps recurse only so far.
    static constexpr int maxDepth = 1000;
    // Operator evaluations nested at one time on the thread (EvalNesting).
    static constexpr int maxEvalNesting = 4000;

    // `pack` may be absent: every name that is not a variable then reads as
    // the undefined value.
    Parser(QString source, NamedValues* pack);
    ~Parser() override;

    // Scans and folds once; a second call does nothing. On a failure `parsed`
    // stays false.
    void parse();
    // The value of the root, the unit right after `first`.
    std::shared_ptr<DataType> eval();
    bool dependsOn(const QString& name);

    bool parsed() const { return parsed_; }
    const QString& source() const { return source_; }
    NamedValues* pack() const { return pack_; }
    FirstSymbol* first() const { return first_; }
    LastSymbol* last() const { return last_; }
    // Names read before the package: "UNDEFINED" only.
    const QMap<QString, std::shared_ptr<DataType>>& variables() const { return variables_; }
    AbsExpression* root() const;

    // --- folding, used by the fold steps of the units ---
    void scanAll();
    // The 16 precedence levels over the units between two markers.
    void convertToExpTree(AbsUnit* first, AbsUnit* last);
    void convertToExp(int level, AbsUnit* first, AbsUnit* last);
    void convertToExpReverse(int level, AbsUnit* first, AbsUnit* last);
    // An expression unit that is not a marker of the current walk: what fold
    // steps may take as an operand.
    AbsExpression* operandOrNull(AbsUnit* unit) const;
    AbsExpression& operand(AbsUnit* unit) const;
    // A new unit owned by this parser.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        auto unit = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = unit.get();
        units_.push_back(std::move(unit));
        return raw;
    }
    // Sets an operator's tree height, failing beyond maxDepth.
    void setDepth(AbsExpression& unit, int depth) const;
    // Counts one operator evaluation under way on this thread, across the
    // parsers of named values that read one another, failing beyond
    // maxEvalNesting so that no chain of named values recurses deeper than the
    // stack allows.
    class EvalNesting final {
    public:
        EvalNesting();
        ~EvalNesting() { --depth(); }
        EvalNesting(const EvalNesting&) = delete;
        EvalNesting& operator=(const EvalNesting&) = delete;

    private:
        static int& depth();
    };
    // Counts one nested parenthesis group while it folds.
    class GroupNesting final {
    public:
        explicit GroupNesting(Parser& parser);
        ~GroupNesting() { --parser_.groupNesting_; }
        GroupNesting(const GroupNesting&) = delete;
        GroupNesting& operator=(const GroupNesting&) = delete;

    private:
        Parser& parser_;
    };

    QString shortName() const override { return QStringLiteral("Parser"); }
    void printChildren(TabbedStream& stream) const override;

private:
    AbsExpression& requireRoot() const;

    std::unique_ptr<Scanner> scanner_;
    NamedValues* pack_;
    FirstSymbol* first_ = nullptr;
    LastSymbol* last_ = nullptr;
    QString source_;
    QMap<QString, std::shared_ptr<DataType>> variables_;
    bool parsed_ = false;

    std::vector<std::unique_ptr<AbsUnit>> units_;
    // The markers of the walk under way: never operands.
    AbsUnit* walkFirst_ = nullptr;
    AbsUnit* walkLast_ = nullptr;
    int groupNesting_ = 0;
};

} // namespace varnel
