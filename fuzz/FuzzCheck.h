#pragma once
// A property that must hold for every input: when it does not, the fuzzer gets a crash to report.

#include <cstdlib>

inline void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}
