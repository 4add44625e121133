/*
 * Pins the text, copy and depth behaviour of Transform and ClipStack. The Transform cases check
 * the printed numbers and that copies share no state with the presets, and feed a copy's scale
 * into a MatrixStack. The ClipStack cases move the public depth by push, pop and direct
 * assignment, and check that the current entry and the printed text follow it.
 */
#include "geom/ClipStack.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

const QString cr(QChar(13));

TEST(Transform, PresetsPrintShortestNumbersZoomBeforeAffine)
{
    EXPECT_EQ(Transform::viewTran().toString(), QStringLiteral("dpp = 1.0 reduction = 0.96 zoom = 0.75 affine = 1.0"));
    EXPECT_EQ(Transform::formTran().toString(), QStringLiteral("dpp = 1.0 reduction = 1.0 zoom = 1.0 affine = 50.0"));
    // The constructor takes affine before zoom while the text prints zoom first, so 0.001 and 2
    // change places. 1e7 and 1e-4 print with an exponent, 0.001 without.
    const Transform big(1e7, 1e-4, 0.001, 2, 0.1, 1, 1);
    EXPECT_EQ(big.toString(), QStringLiteral("dpp = 1.0E7 reduction = 1.0E-4 zoom = 2.0 affine = 0.001"));
}

TEST(Transform, CopyOfAPresetIsIndependent)
{
    const auto view = Transform::copyOf(Transform::viewTran());
    view->zoom = 2;
    EXPECT_EQ(Transform::viewTran().zoom, 0.75);
    EXPECT_EQ(view->reduction, 0.96);
    EXPECT_EQ(view->minThicknessDisp, 0.1);

    // The adapter pushes its display scale zoom · dpp.
    MatrixStack stack;
    // The copy's zoom was set to 2 and its dpp is 1, so the pushed scale is 2 * 1 = 2; the
    // preset's own zoom would give 0.75.
    stack.scalePre(view->zoom * view->dpp);
    EXPECT_EQ(stack.cumulative().a(), 2);
}

TEST(Transform, CloneCopiesAllSevenFactorsAndTheBlankHasNone)
{
    const Transform t(1, 2, 3, 4, 5, 6, 7);
    const auto copy = cloneAs(t);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->dpp, 1);
    EXPECT_EQ(copy->reduction, 2);
    EXPECT_EQ(copy->affine, 3);
    EXPECT_EQ(copy->zoom, 4);
    EXPECT_EQ(copy->minThicknessDisp, 5);
    EXPECT_EQ(copy->deviceScale, 6);
    EXPECT_EQ(copy->spareFactor, 7);
    // newClone gives a new object of the same type with its factors still at 0; cloneAs is the
    // call that carries the values over.
    const auto blank = std::static_pointer_cast<Transform>(t.newClone());
    EXPECT_EQ(blank->minThicknessDisp, 0);
    EXPECT_EQ(blank->dpp, 0);
}

TEST(ClipStack, ANewStackPrintsItsBaseClip)
{
    const ClipStack stack(RectDouble::make(0, 0, 40000, 40000));
    EXPECT_EQ(stack.toString(), QStringLiteral("Clip Stack") + cr
                                    + QStringLiteral("0.000  0.000    40000.000  40000.000    FX (See awt)") + cr);
    // Two entries, one rectangle.
    EXPECT_NE(&stack.current(), &stack.baseClip());
    EXPECT_EQ(stack.current().rect(), stack.baseClip().rect());
}

TEST(ClipStack, PrintsOnlyUpToDepthAndKeepsStaleEntries)
{
    ClipStack stack(RectDouble::make(0, 0, 100, 100));
    const auto first = RectDouble::make(1, 2, 3, 4);
    stack.push(QStringLiteral("Cell"), first);
    stack.push(QStringLiteral("Page"), RectDouble::make(5, 6, 7, 8));
    stack.pop();
    EXPECT_EQ(stack.depth, 1);
    EXPECT_EQ(stack.current().rect(), first); // shared with the caller
    const QString text = stack.toString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("1.000  2.000    3.000  4.000    Cell") + cr));
    EXPECT_FALSE(text.contains(QStringLiteral("Page")));
}

TEST(ClipStack, NestsDeeperThanAHundredAndNeverPopsBelowTheBase)
{
    ClipStack stack(RectDouble::make(0, 0, 100, 100));
    for (int i = 0; i < 150; ++i)
        stack.push(QStringLiteral("L") + QString::number(i), RectDouble::make(i, i, 100, 100));
    EXPECT_EQ(stack.depth, 150);
    EXPECT_EQ(stack.current().label(), QStringLiteral("L149"));
    // Setting depth directly drops the upper levels at once. The next push goes to depth + 1 = 11,
    // where L10 stood, and not after the 150 earlier entries.
    stack.depth = 10;
    stack.push(QStringLiteral("again"), RectDouble::make(0, 0, 1, 1));
    EXPECT_EQ(stack.depth, 11);
    EXPECT_EQ(stack.current().label(), QStringLiteral("again"));

    ClipStack base(RectDouble::make(0, 0, 1, 1));
    // Depth 0 is the base clip, so a pop here must leave both the depth and the current entry as
    // they are.
    base.pop();
    EXPECT_EQ(base.depth, 0);
    EXPECT_EQ(base.current().label(), ClipStack::baseLabel());
}

} // namespace
} // namespace varnel
