#include "common/TextFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace varnel::testing {
namespace {

// Random edits on a chain of three cells (inserted words and blanks, deletions, Enter and
// paragraph joins), each followed by the reflow of an edit. After every step the structure is
// sound, the text equals a plain model of it, and a reflow of the whole chain changes nothing
// that a second one would change again.
struct Geometry {
    double width;
    double height; // of every cell; lines are 10 high
    int32_t horz;
};

class EditProperty : public ::testing::TestWithParam<std::tuple<Geometry, unsigned>> {};

TEST_P(EditProperty, EveryEditKeepsTheStructureTheTextAndAStableLayout)
{
    const auto& [geometry, seed] = GetParam();
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

    Chain chain(3, geometry.width, geometry.height);
    chain.style(sizedStyle(8, geometry.horz));
    QString model;
    FakeTextSelection sel;

    for (int step = 0; step < 70; ++step) {
        const int size = static_cast<int>(model.size());
        const int kind = pick(0, 9);
        QString what;
        if (kind <= 4 || size == 0) {
            // a word, a blank run or a word with blanks, at a random place
            QString text;
            const int shape = pick(0, 2);
            if (shape != 1)
                text += QString(pick(1, 14), QChar(u'a' + pick(0, 3)));
            if (shape != 0)
                text.prepend(QString(pick(1, 2), QLatin1Char(' ')));
            const int at = pick(0, size);
            placeAt(sel, chain, at);
            insertTokens(sel, tokensOf(text));
            model.insert(at, text);
            what = QStringLiteral("insert \"%1\" at %2").arg(text).arg(at);
        } else if (kind <= 6) {
            const int at = pick(0, size);
            placeAt(sel, chain, at);
            insertTokens(sel, {CarriageReturn::make(sel.anchor.token()->paragStyle())});
            model.insert(at, QStringLiteral("¶"));
            what = QStringLiteral("enter at %1").arg(at);
        } else if (kind <= 8) {
            const int from = pick(0, size - 1);
            const int to = std::min(size, from + pick(1, 9));
            refAt(sel.anchor, chain, from);
            refAt(sel.other, chain, to);
            deleteSelected(sel);
            model.remove(from, to - from);
            what = QStringLiteral("delete %1..%2").arg(from).arg(to);
        } else {
            const int mark = static_cast<int>(model.indexOf(QStringLiteral("¶"), pick(0, size - 1)));
            if (mark < 0)
                continue;
            refAt(sel.anchor, chain, mark);
            refAt(sel.other, chain, mark + 1);
            deleteSelected(sel);
            model.remove(mark, 1);
            what = QStringLiteral("join at %1").arg(mark);
        }
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(step).arg(what).toStdString());

        const QStringList faults = invariantFaults(chain);
        ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(markedText(chain), model);
        chain.reflow();
        const QStringList once = layoutOf(chain);
        chain.reflow();
        ASSERT_EQ(layoutOf(chain), once);
        ASSERT_TRUE(invariantFaults(chain).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditProperty,
                         ::testing::Combine(::testing::Values(Geometry{60, 40, Inherit::alignmentHorz},
                                                              Geometry{30, 25, ParagStyle::alignJustify},
                                                              Geometry{45, 33, ParagStyle::alignCenter}),
                                            ::testing::Range(1u, 9u)));

} // namespace
} // namespace varnel::testing
