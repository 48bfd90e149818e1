// The Qt platform's printer object and set-up dialog come from the print support plugin. This test
// program has no plugin beside it: making either then fails with the error the error box shows, and
// makes nothing. A file of that name that is no plugin fails with the loader's reason, and a plugin of
// another interface is refused.

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrintSupport.h"
#include "tests/support/FakePrinter.h"
#include "tests/support/QtCalendarTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

// The error a call threw, or the empty string.
std::string ErrorOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const TPrinterError& Error) {
        return Error.what();
    }
    return {};
}

const std::string Prefix = "The print support could not be loaded: ";

// The plugin's name next to this test program, removed again when it goes.
class TFakePlugin
{
public:
    explicit TFakePlugin(const QByteArray& Content)
        : Path(QDir(QCoreApplication::applicationDirPath()).filePath(CALENDAR_PRINT_MODULE_NAME))
    {
        QFile File(Path);
        QVERIFY(File.open(QIODevice::WriteOnly));
        QCOMPARE(File.write(Content), Content.size());
    }
    ~TFakePlugin() { QFile::remove(Path); }
    TFakePlugin(const TFakePlugin&) = delete;
    TFakePlugin& operator=(const TFakePlugin&) = delete;

    const QString Path;
};

} // namespace

class TestPrintPlugin : public TQtCalendarTest
{
    Q_OBJECT

    // The platform the program runs on, with the plugin as its print support.
    TQtPlatform QtPlatform;
    std::unique_ptr<TPlatformGuard> Installed;
    TFakePrinter Other;

    void SetUp() override { Installed = std::make_unique<TPlatformGuard>(QtPlatform); }
    void TearDown() override
    {
        ResetPrinter();
        Installed.reset();
    }

private slots:
    void MissingPluginFailsEveryFactoryAndMakesNothing()
    {
        const std::string Dir = QCoreApplication::applicationDirPath().toStdString();
        const std::vector<std::string> Candidates = PrintPluginCandidates(Dir);
        QCOMPARE(Candidates.size(), 2u);
        QCOMPARE(Candidates[0], Dir + "/" + CALENDAR_PRINT_MODULE_NAME);
        const std::string Expected = Prefix + Candidates[0] + " and " + Candidates[1] + " do not exist";

        QCOMPARE(ErrorOf([this] { Platform().MakePrinterSetupDialog(Other); }), Expected);
        QCOMPARE(ErrorOf([] { Printer(); }), Expected);
        QVERIFY(PrinterIfMade() == nullptr);
        // Nothing is remembered of a failure: the next Print tries again.
        QCOMPARE(ErrorOf([] { Platform().MakePrinter(); }), Expected);
    }

    void FileThatIsNoLibraryFailsWithTheLoadersReason()
    {
        TFakePlugin Fake("not a shared object\n");
        const std::string Error = ErrorOf([this] { Platform().MakePrinterSetupDialog(Other); });
        QVERIFY2(Error.rfind(Prefix, 0) == 0, Error.c_str());
        QVERIFY2(Error.find(Fake.Path.toStdString()) != std::string::npos, Error.c_str());
        QVERIFY(PrinterIfMade() == nullptr);
    }

    void PluginOfAnotherInterfaceIsRefused()
    {
        QFile Stale(STALE_PRINT_PLUGIN);
        QVERIFY(Stale.open(QIODevice::ReadOnly));
        TFakePlugin Fake(Stale.readAll());
        const std::string Expected = Prefix + Fake.Path.toStdString() + " is from another version of the program";
        QCOMPARE(ErrorOf([] { Printer(); }), Expected);
        QCOMPARE(ErrorOf([this] { Platform().MakePrinterSetupDialog(Other); }), Expected);
        QVERIFY(PrinterIfMade() == nullptr);
    }
};

QTEST_MAIN(TestPrintPlugin)
#include "tst_PrintPlugin.moc"
