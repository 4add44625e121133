/*
 * Passes each libFuzzer input unchanged to the settings file target.
 */
#include "SettingsFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return varnel::fuzz::settingsFile(data, size);
}
