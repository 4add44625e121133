#pragma once

// What every front-end fuzzing program shares: the application object, made before the first
// input, and the leak checker's suppressions. Included by exactly one file of each program.

#include "FxFuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    varnel::fuzz::startApplication(argc, argv);
    return 0;
}

// fontconfig builds its caches on the first lookup of a face and keeps them for the process; the
// checker would blame the input that happened to come first.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
