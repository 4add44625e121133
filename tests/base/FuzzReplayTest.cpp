#include "../../fuzz/SettingsFuzzTargets.h"

#include "common/FuzzReplay.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(FuzzReplay, TheSettingsReaderSurvivesTheCorpusAndItsMutations)
{
    const xmltest::RecordCodes log; // the codes of refused files stay out of the log file
    const auto seeds = fuzzCorpus(QStringLiteral("settings"));
    ASSERT_EQ(seeds.size(), 3u);
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::settingsFile, 100), 0);
}

} // namespace
} // namespace varnel::testing
