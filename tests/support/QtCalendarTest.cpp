#include "tests/support/QtCalendarTest.h"

#include "tests/support/CoreState.h"

void TQtCalendarTest::init()
{
    ResetCoreState();
    TestPlatform = std::make_unique<TScriptedPlatform>();
    Installed = std::make_unique<TPlatformGuard>(*TestPlatform);
    SetUp();
}

void TQtCalendarTest::cleanup()
{
    TearDown();
    ResetCoreState();
    Installed.reset();
    TestPlatform.reset();
}
