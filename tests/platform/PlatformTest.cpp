#include "platform/Platform.h"
#include "tests/support/CalendarTest.h"
#include "tests/support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace {

class PlatformTest : public TCalendarTest
{
};

// A guard installs its platform for its lifetime and then puts back the one it replaced.
TEST_F(PlatformTest, GuardsNestAndPutBackWhatWasThere)
{
    EXPECT_EQ(&Platform(), &Scripted);
    TScriptedPlatform Outer;
    {
        const TPlatformGuard InstalledOuter(Outer);
        EXPECT_EQ(&Platform(), &Outer);
        TScriptedPlatform Inner;
        {
            const TPlatformGuard InstalledInner(Inner);
            EXPECT_EQ(&Platform(), &Inner);
        }
        EXPECT_EQ(&Platform(), &Outer);
    }
    EXPECT_EQ(&Platform(), &Scripted);
}

// With no platform at all (so without the fixture base, which installs one) the first use ends the
// program with one message, in every build.
TEST(PlatformDeathTest, NoneInstalledEndsTheProgramWithOneMessage)
{
    EXPECT_DEATH(Platform(), "No platform is installed");
}

} // namespace
