// The Qt platform's printer object and set-up dialog come from the print support module. This test
// program has no module beside it: making either then fails with the error the error box shows, and
// makes nothing. A file of that name that is no library fails with the loader's reason.

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrintModule.h"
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

// The module's name next to this test program, removed again when it goes.
class TFakeModule
{
public:
    explicit TFakeModule(const QByteArray& Content)
        : Path(QDir(QCoreApplication::applicationDirPath()).filePath(CALENDAR_PRINT_MODULE_NAME))
    {
        QFile File(Path);
        QVERIFY(File.open(QIODevice::WriteOnly));
        QCOMPARE(File.write(Content), Content.size());
    }
    ~TFakeModule() { QFile::remove(Path); }
    TFakeModule(const TFakeModule&) = delete;
    TFakeModule& operator=(const TFakeModule&) = delete;

    const QString Path;
};

} // namespace

class TestPrintModule : public TQtCalendarTest
{
    Q_OBJECT

    // The platform the program runs on, with the module as its print support.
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
    void MissingModuleFailsEveryFactoryAndMakesNothing()
    {
        const std::string Dir = QCoreApplication::applicationDirPath().toStdString();
        const std::vector<std::string> Candidates = PrintModuleCandidates(Dir);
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
        TFakeModule Fake("not a shared object\n");
        const std::string Error = ErrorOf([this] { Platform().MakePrinterSetupDialog(Other); });
        QVERIFY2(Error.rfind(Prefix, 0) == 0, Error.c_str());
        QVERIFY2(Error.find(Fake.Path.toStdString()) != std::string::npos, Error.c_str());
        QVERIFY(PrinterIfMade() == nullptr);
    }
};

QTEST_MAIN(TestPrintModule)
#include "tst_PrintModule.moc"
