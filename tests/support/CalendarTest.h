#pragma once
// The base of every GoogleTest fixture: a scripted platform installed for the test's length. The core
// keeps no state of its own, so there is nothing else to put back between tests.

#include "tests/support/ScriptedPlatform.h"

#include <gtest/gtest.h>

class TCalendarTest : public testing::Test
{
protected:
    TScriptedPlatform Scripted;

private:
    // After Scripted, so that it is made after it and ends before it: the other way round, the platform
    // would be installed before it exists and stay installed after it is gone.
    TPlatformGuard Installed{Scripted};
};
