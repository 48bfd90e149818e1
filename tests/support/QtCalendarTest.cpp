/*
 * Gives each test a fresh scripted platform, installed before SetUp and kept through TearDown.
 */
#include "tests/support/QtCalendarTest.h"

void TQtCalendarTest::init()
{
    TestPlatform = std::make_unique<TScriptedPlatform>();
    Installed = std::make_unique<TPlatformGuard>(*TestPlatform);
    SetUp();
}

void TQtCalendarTest::cleanup()
{
    TearDown();
    // The guard goes first, while the platform it was given still exists.
    Installed.reset();
    TestPlatform.reset();
}
