/*
 * Runs the fuzz targets on stored seed files as ordinary tests. A corpus is loaded by name and
 * replayed with mutations of its seeds, which only have to be survived, while other tests check
 * the seeds themselves for the exact codes or for a successful open.
 */
#include "../../fuzz/ReaderFuzzTargets.h"
#include "../../fuzz/WriterFuzzTargets.h"

#include "common/FuzzReplay.h"
#include "common/RecordCodes.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(FuzzReplay, APreviousFileSurvivesTheCorpusAndItsMutations)
{
    RecordCodes log; // keep the E040 entries out of the log file
    const auto seeds = fuzzCorpus(QStringLiteral("previous-file"));
    ASSERT_FALSE(seeds.empty());
    // The count has to be above 0, so a replay that ran no input cannot pass.
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::previousFile), 0);
}

TEST(FuzzReplay, TheEntrySavesTheFacesOfAnIntactPreviousFile)
{
    const auto seeds = fuzzCorpus(QStringLiteral("previous-file"));
    ASSERT_EQ(seeds.size(), 3u); // deflated, escaping names, stored: in name order
    // Each input gets its own log, so no code carries over to the next.
    const auto codesOf = [](const QByteArray& bytes) {
        RecordCodes log;
        fuzz::previousFile(
            reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        return log.codes();
    };
    EXPECT_EQ(codesOf(seeds[0]), QStringList {});
    // Only "fonts/a.ttf" is there, and it is empty: no face for either.
    EXPECT_EQ(codesOf(seeds[1]), (QStringList { QStringLiteral("E040"), QStringLiteral("E040") }));
    EXPECT_EQ(codesOf(seeds[2]), QStringList {});
    // Bytes that are no archive give the same two codes as an archive without the faces.
    EXPECT_EQ(codesOf(QByteArray("no zip")), (QStringList { QStringLiteral("E040"), QStringLiteral("E040") }));
}

TEST(FuzzReplay, TheReadersSurviveTheDocumentCorpusAndItsMutations)
{
    RecordCodes log;
    const auto seeds = fuzzCorpus(QStringLiteral("document"));
    ASSERT_EQ(seeds.size(), 8u);
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::document), 0);
}

TEST(FuzzReplay, EveryDocumentSeedOpens)
{
    for (const QByteArray& seed : fuzzCorpus(QStringLiteral("document"))) {
        RecordCodes log;
        // The path need not exist, since the bytes are handed over directly below.
        PackageBuilder builder(nullptr, FileDesc::newDesc(QStringLiteral("/nonexistent/seed.vnl")), false);
        EXPECT_TRUE(builder.buildPackageFromVNL(seed, std::make_shared<fuzz::NoFacesFactory>()))
            << log.codes().join(QLatin1Char(' ')).toStdString();
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
    }
}

} // namespace
} // namespace varnel::testing
