// Random forms of named values, changed at random: after every change each holder shows what
// the recursive evaluation (RecursiveOracle) computes anew, wherever that evaluation meets no
// cycle; holders on a cycle show what a holder reading itself shows; and the same seed gives
// the same answers from run to run.

#include "PartFixtures.h"
#include "RecursiveOracle.h"

#include "common/RealCells.h"

#include "text/PadTokens.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace varnel::testing {
namespace {

// --- the form ---

enum class Kind { Number, FormulaCell, NamedToken, Box };

struct Holder {
    Kind kind;
    QString name;
    std::shared_ptr<Cell> cell; // the cell holding the number or the token
    std::shared_ptr<ExpToken> token;
    std::shared_ptr<CheckBox> box;
    bool gone = false;
};

struct FormShape {
    int holders;
    int depth; // longest chain of names the generated formulas build
    int changes;
    unsigned seed;
};

void PrintTo(const FormShape& s, std::ostream* os)
{
    *os << s.holders << " holders, depth " << s.depth << ", seed " << s.seed;
}

std::vector<VisibleToken*> visibleTokensOf(const Cell& cell)
{
    std::vector<VisibleToken*> tokens;
    const TextCanvas* canvas = cell.textCanvas();
    for (const AbsLine* l = canvas->topLine()->nextLine(); l && l != canvas->bottomLine(); l = l->nextLine()) {
        const auto* line = static_cast<const VisibleLine*>(l);
        for (AbsToken* t = line->leftPad()->nextTok(); t && t != line->rightPad(); t = t->nextTok())
            if (auto* visible = dynamic_cast<VisibleToken*>(t))
                tokens.push_back(visible);
    }
    return tokens;
}

void appendToken(Cell& cell, const std::shared_ptr<VisibleToken>& token)
{
    VisibleLine* line = cell.textCanvas()->bottomLine()->prevVisLine();
    token->insertYourselfBefore(*line->rightPad(), *line);
}

class Form {
public:
    explicit Form(const FormShape& shape)
        : shape_(shape)
        , random_(shape.seed)
    {
        for (int i = 0; i < shape.holders; ++i) {
            Holder h;
            h.name = QStringLiteral("h%1").arg(i);
            QString source;
            int chain = 0;
            if (i < firstFormula()) {
                h.kind = i % 3 == 2 ? Kind::Box : Kind::Number;
            } else {
                const int pick = roll(10);
                h.kind = pick < 5 ? Kind::FormulaCell : pick < 8 ? Kind::NamedToken : Kind::Box;
                source = acyclicSource(i, h.kind, chain);
            }
            level_.push_back(chain);
            holders_.push_back(std::move(h));
            build(i, source);
        }
        // Registered in an order unlike that of the chains, forty parts a page, in one wave.
        std::vector<int> placing(holders_.size());
        std::iota(placing.begin(), placing.end(), 0);
        std::shuffle(placing.begin(), placing.end(), random_);
        for (std::size_t n = 0; n < placing.size(); ++n) {
            if (n % 40 == 0)
                page_ = book_->addNewPageAt(book_->pageCount());
            page_->add(part(placing[n]));
        }
        pack_->addYourExp(*pack_);
    }
    ~Form() { pack_->removeYourExp(*pack_); }

    CorePackage& pack() const { return *pack_; }

    // One random change, as the user or a command makes it.
    void change()
    {
        for (;;) {
            const int i = roll(int(holders_.size()));
            Holder& h = holders_[std::size_t(i)];
            if (h.gone)
                continue;
            switch (roll(7)) {
            case 0:
            case 1:
                if (h.kind == Kind::Number) {
                    setText(*h.cell, QString::number(roll(10)));
                    h.cell->propagateUp();
                    return;
                }
                if (h.kind == Kind::Box) {
                    h.box->toggle();
                    return;
                }
                break;
            case 2:
            case 3:
                if (h.kind != Kind::Number && (h.kind != Kind::Box || i >= firstFormula())) {
                    changeSource(i);
                    return;
                }
                break;
            case 4:
                if (h.kind == Kind::NamedToken) {
                    h.name += QLatin1Char('r'); // what read the old name now reads nothing
                    h.token->name(h.name);
                    return;
                }
                break;
            case 5:
                remove(i);
                return;
            case 6:
                pastePage();
                return;
            }
        }
    }

    // --- what every registered holder answers, and what the oracle says it should ---

    struct Answer {
        QString holder;
        QString value;
        QString text;
    };

    std::vector<Answer> answers() const
    {
        std::vector<Answer> seen;
        for (ValueHolder* holder : registered())
            seen.push_back(answerOf(*holder, nullptr));
        return seen;
    }

    // Compares every holder the oracle can answer for (no cycle on the way, nesting within the
    // bound); holders on a cycle must read as reading themselves. The oracle's cost grows with
    // the chains, so a large form is compared on a slice of its holders, another each step.
    void checkAgainstOracle(int step) const
    {
        const auto holders = registered();
        const std::size_t stride = std::max<std::size_t>(1, holders.size() / 80);
        const Graph graph(*this, holders);
        RecursiveOracle oracle(pack_->registry());
        for (std::size_t i = 0; i < holders.size(); ++i) {
            ValueHolder& holder = *holders[i];
            const auto shown = answerOf(holder, nullptr);
            SCOPED_TRACE(shown.holder.toStdString());
            if (graph.onCycle[i]) {
                expectReadsItself(holder, shown);
                continue;
            }
            if (graph.pastCycle[i] || graph.depth[i] >= ExpressionRegistery::maxNamedNesting
                || i % stride != std::size_t(step) % stride)
                continue;
            const auto expected = answerOf(holder, &oracle);
            EXPECT_EQ(shown.value, expected.value);
            EXPECT_EQ(shown.text, expected.text);
        }
    }

private:
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int firstFormula() const { return std::max(3, shape_.holders / 20); }

    // A formula over holders before i, mostly one just before it, so chains grow up to the
    // shape's depth; `chain` gets the length of the longest chain the formula ends.
    QString acyclicSource(int i, Kind kind, int& chain)
    {
        int p = i - 1 - roll(3);
        if (p < 0 || level_[std::size_t(p)] >= shape_.depth)
            p = roll(firstFormula());
        const int s = roll(firstFormula());
        chain = std::max(level_[std::size_t(p)], level_[std::size_t(s)]) + 1;
        return sourceReading(kind, p, s);
    }

    QString sourceReading(Kind kind, int p, int s) const
    {
        const QString& hp = holders_[std::size_t(p)].name;
        const QString& hs = holders_[std::size_t(s)].name;
        const bool pIsBox = holders_[std::size_t(p)].kind == Kind::Box;
        if (kind == Kind::Box)
            return pIsBox ? hp : QStringLiteral("%1 > 3").arg(hp);
        if (pIsBox)
            return QStringLiteral("%1 ? %2 : 2").arg(hp, hs);
        switch ((p + s) % 4) {
        case 0: return QStringLiteral("%1 + 1").arg(hp);
        case 1: return QStringLiteral("%1 - %2").arg(hp, hs);
        case 2: return QStringLiteral("%1 > 4 ? %2 : %2 + 2").arg(hs, hp);
        default: return QStringLiteral("%1 + %2 * 2").arg(hp, hs);
        }
    }

    void build(int i, const QString& source)
    {
        Holder& h = holders_[std::size_t(i)];
        switch (h.kind) {
        case Kind::Number:
            h.cell = Cell::brandNew(0, 0, 200, 40);
            h.cell->name(h.name);
            fillCell(*h.cell, QString::number(i % 10));
            break;
        case Kind::FormulaCell:
        case Kind::NamedToken:
            h.cell = Cell::brandNew(0, 0, 200, 40);
            if (h.kind == Kind::FormulaCell) {
                h.cell->name(h.name);
            } else {
                fillCell(*h.cell, QStringLiteral("v "));
            }
            h.token = newToken(h, source);
            appendToken(*h.cell, h.token);
            break;
        case Kind::Box:
            h.box = checkBox(h.name, source.isEmpty() ? std::shared_ptr<DataType>(i % 2 ? Bool::TRUE() : Bool::FALSE())
                                                      : Expression::make(source));
            break;
        }
    }

    static std::shared_ptr<ExpToken> newToken(const Holder& h, const QString& source)
    {
        auto token = ExpToken::make(source, plainStyle());
        if (h.kind == Kind::NamedToken)
            token->name(h.name);
        return token;
    }

    std::shared_ptr<Part> part(int i) const
    {
        const Holder& h = holders_[std::size_t(i)];
        return h.box ? std::static_pointer_cast<Part>(h.box) : std::static_pointer_cast<Part>(h.cell);
    }

    void setText(Cell& cell, const QString& text)
    {
        for (VisibleToken* t : visibleTokensOf(cell)) {
            if (t->isParag())
                continue;
            const auto keep = ownerOf(t);
            keep->removeYourExp(*pack_);
            keep->deleteSelf();
        }
        fillCell(cell, text);
    }

    // Mostly a formula over earlier holders; now and then one over a later holder, which may
    // close a cycle.
    void changeSource(int i)
    {
        Holder& h = holders_[std::size_t(i)];
        QString source = acyclicSource(i, h.kind, level_[std::size_t(i)]);
        if (roll(3) == 0) {
            // One just after it most likely reads it, through its chain.
            const int later = i + 1 + roll(4);
            if (later < int(holders_.size()))
                source = sourceReading(h.kind, later, roll(firstFormula()));
        }
        if (h.kind == Kind::Box) {
            h.box->setValue(Expression::make(source));
            return;
        }
        // As an edit does: the token goes, a new one comes, the cell tells what reads it.
        h.token->removeYourExp(*pack_);
        h.token->deleteSelf();
        h.token = newToken(h, source);
        appendToken(*h.cell, h.token);
        h.cell->propagateUp();
    }

    void remove(int i)
    {
        Holder& h = holders_[std::size_t(i)];
        h.gone = true;
        if (h.kind == Kind::NamedToken) {
            h.token->removeYourExp(*pack_);
            h.token->deleteSelf();
            h.cell->propagateUp();
            return;
        }
        const auto p = part(i);
        p->removeYourExp(*pack_);
        static_cast<DocComposite*>(p->parent())->remove(p.get());
    }

    void pastePage()
    {
        const auto pages = book_->pages();
        const auto copy = cloneAs(*pages[roll(int(pages.size()))]);
        book_->addPage(book_->pageCount(), copy);
        CorePackage::PropagationBatch batch(*pack_);
        copy->addYourExp(*pack_);
    }

    // Every registered holder once, in registration order.
    std::vector<ValueHolder*> registered() const
    {
        std::vector<ValueHolder*> all;
        std::unordered_set<ValueHolder*> seen;
        for (ValueHolder* h : pack_->registry().named())
            if (seen.insert(h).second)
                all.push_back(h);
        for (ValueHolder* h : pack_->registry().expressions())
            if (seen.insert(h).second)
                all.push_back(h);
        return all;
    }

    static QString describe(const std::shared_ptr<DataType>& value)
    {
        return value->isUndefined() ? QStringLiteral("undefined") : value->toString();
    }
    static QString describe(const ExpressionResult& result)
    {
        return result.ok() ? describe(result.value) : QStringLiteral("fails");
    }

    // What the holder shows, or with an oracle what it should show.
    static Answer answerOf(ValueHolder& holder, RecursiveOracle* oracle)
    {
        if (auto* token = dynamic_cast<ExpToken*>(&holder))
            return {QStringLiteral("token ") + token->name() + QLatin1Char(' ') + token->expression()->source().value_or(QString()),
                    describe(oracle ? oracle->expressionValue(*token) : Expressions::evaluate(*token->expression())),
                    oracle ? oracle->tokenText(*token) : token->string()};
        if (auto* box = dynamic_cast<CheckBox*>(&holder))
            return {QStringLiteral("box ") + box->name(),
                    (oracle ? oracle->checked(*box) : box->isChecked()) ? QStringLiteral("checked") : QStringLiteral("clear"),
                    QString()};
        auto& cell = dynamic_cast<Cell&>(holder);
        return {QStringLiteral("cell ") + cell.name(), describe(oracle ? oracle->cellValue(cell) : cell.eval()),
                oracle ? oracle->cellText(cell) : cell.textCanvas()->string()};
    }

    static void expectReadsItself(ValueHolder& holder, const Answer& shown)
    {
        if (dynamic_cast<ExpToken*>(&holder)) {
            EXPECT_EQ(shown.value, QStringLiteral("fails"));
            EXPECT_EQ(shown.text, QString());
        } else if (dynamic_cast<CheckBox*>(&holder)) {
            EXPECT_EQ(shown.value, QStringLiteral("clear"));
        } else {
            // A cell's empty text (its token shows nothing) is 0.0 without being evaluated.
            EXPECT_EQ(shown.value, Double::make(shown.text.isEmpty() ? 0.0 : -1.0)->toString());
        }
    }

    // The holders' reads as the oracle follows them, found without the registry's own index:
    // the names in each source that the parser says it depends on, and a cell's tokens.
    struct Graph {
        std::vector<bool> onCycle;
        std::vector<bool> pastCycle; // reads something on a cycle
        std::vector<int> depth;      // nested names the oracle meets

        Graph(const Form& form, const std::vector<ValueHolder*>& holders)
        {
            const std::size_t n = holders.size();
            std::unordered_map<const ValueHolder*, int> index;
            for (std::size_t i = 0; i < n; ++i)
                index.emplace(holders[i], int(i));
            const auto& names = form.pack_->registry().names();
            static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
            // (holder read, 1 for a read by name, 0 for a token shown in its cell)
            std::vector<std::vector<std::pair<int, int>>> reads(n);
            const auto readsOf = [&](std::size_t i, const QString& source) {
                for (const auto& m : identifier.globalMatch(source)) {
                    const auto named = names.find(m.captured());
                    if (named != names.end() && index.count(named->second)
                        && Expressions::dependsOn(source, m.captured()).value_or(false))
                        reads[i].push_back({index.at(named->second), 1});
                }
            };
            for (std::size_t i = 0; i < n; ++i) {
                if (auto* cell = dynamic_cast<Cell*>(holders[i])) {
                    QString text;
                    for (VisibleToken* t : visibleTokensOf(*cell)) {
                        if (auto* token = dynamic_cast<ExpToken*>(t)) {
                            if (index.count(token))
                                reads[i].push_back({index.at(token), 0});
                            text += QStringLiteral(" 0 ");
                        } else {
                            text += t->string();
                        }
                    }
                    readsOf(i, text);
                } else if (const auto value = holders[i]->value(); value && value->isExpression()) {
                    readsOf(i, value->rawString().value_or(QString()));
                }
            }
            // Depth first with colours: a read of a holder still open closes a cycle through
            // every holder open since it.
            onCycle.assign(n, false);
            pastCycle.assign(n, false);
            depth.assign(n, 0);
            std::vector<int> colour(n, 0);
            std::vector<int> open;
            const std::function<void(int)> visit = [&](int v) {
                colour[std::size_t(v)] = 1;
                open.push_back(v);
                for (const auto& [w, weight] : reads[std::size_t(v)]) {
                    if (colour[std::size_t(w)] == 1) {
                        for (auto it = open.rbegin(); it != open.rend(); ++it) {
                            onCycle[std::size_t(*it)] = true;
                            if (*it == w)
                                break;
                        }
                        continue;
                    }
                    if (colour[std::size_t(w)] == 0)
                        visit(w);
                    depth[std::size_t(v)] = std::max(depth[std::size_t(v)], depth[std::size_t(w)] + weight);
                }
                open.pop_back();
                colour[std::size_t(v)] = 2;
            };
            for (std::size_t i = 0; i < n; ++i)
                if (colour[i] == 0)
                    visit(int(i));
            // What reads a cycle member, or reads what does, has no well-defined oracle.
            bool grew = true;
            while (grew) {
                grew = false;
                for (std::size_t i = 0; i < n; ++i)
                    for (const auto& [w, weight] : reads[i])
                        if (!pastCycle[i] && !onCycle[i] && (onCycle[std::size_t(w)] || pastCycle[std::size_t(w)]))
                            pastCycle[i] = grew = true;
            }
        }
    };

    FormShape shape_;
    std::mt19937 random_;
    std::shared_ptr<CorePackage> pack_ = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<CoreBook> book_ = pack_->books().first();
    std::shared_ptr<CorePage> page_;
    std::vector<Holder> holders_;
    std::vector<int> level_; // the longest chain of names each holder's formula ends
};

class FormulaWave : public ::testing::TestWithParam<FormShape> {};

TEST_P(FormulaWave, ShowsWhatARecursiveEvaluationComputesAndTheSameFromRunToRun)
{
    const auto& shape = GetParam();
    Form form(shape);
    Form again(shape);
    for (int step = 0; step <= shape.changes; ++step) {
        SCOPED_TRACE(step);
        if (step > 0) {
            form.change();
            again.change();
        }
        form.checkAgainstOracle(step);
        const auto seen = form.answers();
        const auto seenAgain = again.answers();
        ASSERT_EQ(seen.size(), seenAgain.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].holder, seenAgain[i].holder);
            EXPECT_EQ(seen[i].value, seenAgain[i].value) << seen[i].holder.toStdString();
            EXPECT_EQ(seen[i].text, seenAgain[i].text) << seen[i].holder.toStdString();
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FormulaWave, ::testing::Values(
    FormShape{20, 6, 40, 1},
    FormShape{20, 12, 40, 2},
    FormShape{150, 40, 20, 3},
    FormShape{400, 120, 12, 4},
    FormShape{2000, 300, 6, 5}));

} // namespace
} // namespace varnel::testing
