/*
 * Hands each libFuzzer input to the image target, after one application start.
 */
#include "FxFuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    varnel::fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return varnel::fuzz::image(data, size); }
