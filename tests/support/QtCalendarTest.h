#pragma once
// The base of every QTest class: before each test function (init) a fresh scripted platform is installed,
// and after it (cleanup) it is removed again, with the printer object its Print made. A class adds its own
// per-test steps by overriding SetUp, which runs once the platform is installed, and TearDown, which runs
// before it goes (a platform the class installed on top of the scripted one is then gone before that one
// goes). It declares no init or cleanup of its own: QTest would run those instead of the base's.

#include "platform/Platform.h"
#include "tests/support/ScriptedPlatform.h"

#include <QObject>
#include <memory>

class TQtCalendarTest : public QObject
{
    Q_OBJECT

protected:
    virtual void SetUp() {}
    virtual void TearDown() {}

    // The scripted platform of the test under way.
    TScriptedPlatform& Scripted() { return *TestPlatform; }

protected slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<TScriptedPlatform> TestPlatform;
    std::unique_ptr<TPlatformGuard> Installed;
};
