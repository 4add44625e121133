#include "../../fuzz/ExportFuzzTargets.h"

#include "common/FuzzReplay.h"
#include "common/RecordCodes.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(FuzzReplay, TheExportSettingsReaderSurvivesTheCorpusAndItsMutations)
{
    RecordCodes log; // the codes of failed entries stay out of the log file
    const auto seeds = fuzzCorpus(QStringLiteral("export-settings"));
    ASSERT_EQ(seeds.size(), 3u);
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::exportSettings, 60), 0);
}

} // namespace
} // namespace varnel::testing
