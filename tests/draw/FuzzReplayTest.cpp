/*
 * Runs stored fuzzing seeds, and mutations made from them, through three fuzz targets as ordinary
 * tests. Each test first makes sure that its corpus was found. It then requires a count above
 * zero, so a replay that ran nothing cannot pass.
 */
#include "../../fuzz/FuzzTargets.h"

#include "common/FuzzReplay.h"
#include "common/RecordCodes.h"
#include "draw/SfntBuilder.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(FuzzReplay, FaceNamesSurviveTheCorpusAndItsMutations)
{
    auto seeds = fuzzCorpus(QStringLiteral("font-face"));
    // Checked before the built face is added, because that seed would hide an empty corpus.
    ASSERT_FALSE(seeds.empty());
    seeds.push_back(sfntNamed({{3, 1, 0x409, 4, QStringLiteral("Built Face")}, {1, 0, 0, 1, QStringLiteral("Built")}}));
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::fontFace, 400), 0);
}

TEST(FuzzReplay, DocumentFontEntriesSurviveTheCorpusAndItsMutations)
{
    RecordCodes log; // keep the E047 entries out of the log file
    const auto seeds = fuzzCorpus(QStringLiteral("font-archive"));
    ASSERT_FALSE(seeds.empty());
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::fontArchive), 0);
}

TEST(FuzzReplay, ClipboardTextSurvivesTheCorpusAndItsMutations)
{
    const auto seeds = fuzzCorpus(QStringLiteral("clipboard-text"));
    ASSERT_FALSE(seeds.empty());
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::clipboardText), 0);
}

} // namespace
} // namespace varnel::testing
