#pragma once
// The base of every GoogleTest fixture. Set-up (its constructor) and tear-down (its destructor) put
// every unit-level variable back as it is before start-up (ResetCoreState), so a fixture's own SetUp
// cannot skip it; a scripted platform is installed for the test's length.

#include "tests/support/CoreState.h"
#include "tests/support/ScriptedPlatform.h"

#include <gtest/gtest.h>

class TCalendarTest : public testing::Test
{
protected:
    TCalendarTest() { ResetCoreState(); }
    ~TCalendarTest() override { ResetCoreState(); }

    TScriptedPlatform Scripted;

private:
    // After Scripted, so that it is made after it and ends before it: the other way round, the platform
    // would be installed before it exists and stay installed after it is gone.
    TPlatformGuard Installed{Scripted};
};
