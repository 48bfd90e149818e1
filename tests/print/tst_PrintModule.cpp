// The program's printer object and set-up dialog come from the print support module. This test program
// has no module beside it: both factories then fail with the error the error box shows, and make
// nothing. A file of that name that is no library fails with the loader's reason.

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/QtPrintModule.h"
#include "windows/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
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

class TestPrintModule : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetPrinter();
        InstallQtPlatform();
    }

    void cleanup() { ResetPrinter(); }

    void MissingModuleFailsEveryFactoryAndMakesNothing()
    {
        const std::string Dir = QCoreApplication::applicationDirPath().toStdString();
        const std::vector<std::string> Candidates = PrintModuleCandidates(Dir);
        QCOMPARE(Candidates.size(), 2u);
        QCOMPARE(Candidates[0], Dir + "/" + CALENDAR_PRINT_MODULE_NAME);
        const std::string Expected = Prefix + Candidates[0] + " and " + Candidates[1] + " do not exist";

        QCOMPARE(ErrorOf([] { PrinterSetupDialogFactory(); }), Expected);
        QCOMPARE(ErrorOf([] { Printer(); }), Expected);
        QVERIFY(PrinterIfMade() == nullptr);
        // Nothing is remembered of a failure: the next Print tries again.
        QCOMPARE(ErrorOf([] { PrinterFactory(); }), Expected);
    }

    void FileThatIsNoLibraryFailsWithTheLoadersReason()
    {
        TFakeModule Fake("not a shared object\n");
        const std::string Error = ErrorOf([] { PrinterSetupDialogFactory(); });
        QVERIFY2(Error.rfind(Prefix, 0) == 0, Error.c_str());
        QVERIFY2(Error.find(Fake.Path.toStdString()) != std::string::npos, Error.c_str());
        QVERIFY(PrinterIfMade() == nullptr);
    }
};

QTEST_MAIN(TestPrintModule)
#include "tst_PrintModule.moc"
