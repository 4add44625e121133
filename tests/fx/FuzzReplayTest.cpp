/*
 * Replays stored fuzzing inputs and mutations of them through the picture and document-font
 * targets as ordinary tests. Freshly made valid files join the seeds, so that mutations also start
 * from well-formed data. The font target needs the fixture, which resets the shared font registry
 * around the test.
 */
#include "../../fuzz/FxFuzzTargets.h"

#include "FontSupport.h"
#include "PictureBounds.h"

#include "common/FuzzReplay.h"
#include "common/ZipFixture.h"

#include <QBuffer>
#include <QImage>

namespace varnel::testing {
namespace {

QByteArray saved(const char* format)
{
    QImage image(12, 9, QImage::Format_ARGB32);
    image.fill(0x80336699u);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, format);
    return out.data();
}

TEST(FuzzReplay, PicturesSurviveTheCorpusAndItsMutations)
{
    auto seeds = fuzzCorpus(QStringLiteral("image"));
    // Checked before the generated pictures are added, since afterwards the list could not be
    // empty.
    ASSERT_FALSE(seeds.empty());
    seeds.push_back(saved("JPEG"));
    seeds.push_back(saved("PNG"));
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::image), 0);
}

TEST(FuzzReplay, ThePictureCorpusHoldsTheHugeCanvasTheTestsMake)
{
    const auto seeds = fuzzCorpus(QStringLiteral("image"));
    // Compares whole files byte for byte, so a change to the generated picture requires updating
    // the stored one.
    EXPECT_NE(std::find(seeds.begin(), seeds.end(), hugeCanvasGif()), seeds.end());
}

TEST_F(FontTest, DocumentFacesSurviveTheCorpusAndItsMutations)
{
    auto seeds = fuzzCorpus(QStringLiteral("font-archive"));
    ASSERT_FALSE(seeds.empty());
    // A real face among the entries, so the mutations reach the toolkit's loader too.
    const ZipFixture zip({{QStringLiteral("fonts/a.ttf"), fileBytes(builtFont(QStringLiteral("Cousine-Regular.ttf")))}});
    seeds.push_back(fileBytes(zip.path()));
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::documentFonts, 60), 0);
}

} // namespace
} // namespace varnel::testing
