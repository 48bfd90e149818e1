// The Print command's page on a real spooler, as the print helper prints it (its printer object, in this
// process): a private cupsd with a PDF queue, read back with poppler. The expected week rows come from
// std::chrono, not from the calendar's own composition.

#include "calendar/Calendar.h"
#include "drawing/CalendarDrawing.h"
#include "drawing/PrintPage.h"
#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtPrinterSetupDialog.h"
#include "tests/print/SpoolerSupport.h"
#include "tests/support/QtCalendarCheck.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

const QColor PictureColour(0, 160, 0);

// Limits the size of every file this process writes to Bytes (none for 0) while it lives: a write past
// it fails with EFBIG, as one on a full disk fails with ENOSPC, rather than ending the process.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        if (Bytes == 0)
            return;
        Active = ::getrlimit(RLIMIT_FSIZE, &Saved) == 0;
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limited = Saved;
        Limited.rlim_cur = Bytes;
        Active = Active && ::setrlimit(RLIMIT_FSIZE, &Limited) == 0;
    }
    ~TFileSizeLimit()
    {
        if (Active)
            ::setrlimit(RLIMIT_FSIZE, &Saved);
        if (OldHandler != SIG_ERR)
            std::signal(SIGXFSZ, OldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Saved{};
    bool Active = false;
    void (*OldHandler)(int) = SIG_ERR;
};

// The platform the tests print on: the program's, for its bitmap reader.
TPrintTestPlatform PrintPlatform;

// Runs Print's page routine on Target, which returns once the server holds the job, and returns the
// message it threw, or an empty text.
QString PrintMessage(const TCalendar& Calendar, const std::string& PictureFile, TPrinter& Target,
                     const TQtPicture& Picture)
{
    try {
        PrintCalendarPage(Calendar, PictureFile, Target, Picture);
    } catch (const TCalendarError& Error) {
        return QString::fromStdString(Error.what());
    }
    return {};
}

// The page of the same routine as Qt's CUPS engine hands it to the spooler itself: the printer object's
// way of printing before it submitted its own files, kept here as the reference for the page.
class TQtEnginePrinter : public TPrinter
{
public:
    TQtEnginePrinter()
    {
        Device.setPrinterName(QPrinterInfo::defaultPrinterName());
        Device.setFullPage(false);
        Device.setPageMargins(Device.pageLayout().minimumMargins(), Device.pageLayout().units());
        Device.setDocName(QString());
    }
    int PageWidth() override { return Device.width(); }
    int PageHeight() override { return Device.height(); }
    void BeginDoc() override { Page.Begin(Device); }
    void EndDoc() override { Page.End(); }
    void Abort() override { Page.End(); }
    bool Printing() const override { return Page.Active(); }
    TCanvas& Canvas() override { return Page; }

private:
    QPrinter Device{QPrinter::HighResolution};
    TQtPrinterCanvas Page;
};

bool Near(QRgb Pixel, QColor Colour, int Tolerance)
{
    return std::abs(qRed(Pixel) - Colour.red()) <= Tolerance && std::abs(qGreen(Pixel) - Colour.green()) <= Tolerance &&
           std::abs(qBlue(Pixel) - Colour.blue()) <= Tolerance;
}

// Where Words occurs as a whole line of Lines at or after From, or -1.
qsizetype FindLine(const QList<QStringList>& Lines, const QStringList& Words, qsizetype From)
{
    for (qsizetype I = From; I < Lines.size(); ++I)
        if (Lines[I] == Words)
            return I;
    return -1;
}

bool IsA5(const QPrinter& Device)
{
    const QSizeF Paper = Device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    return std::abs(Paper.width() - 148) < 1 && std::abs(Paper.height() - 210) < 1;
}

// The bounding box, in pixels of Page, of the pixels for which Wanted holds; empty when there are none.
template <typename TWanted> QRect BoxOf(const QImage& Page, TWanted Wanted)
{
    QRect Box;
    for (int Y = 0; Y < Page.height(); ++Y)
        for (int X = 0; X < Page.width(); ++X)
            if (Wanted(Page.pixel(X, Y)))
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.isEmpty() ? 0 : Values[Values.size() / 2];
}

// The day numbers of week row Row (1..5) of quarter Quarter (0..3) of Year, months left to right and
// each month's days in weekday order, Sunday first, placed by std::chrono (ChronoMonthCells).
QStringList ExpectedWeekRow(int Year, int Quarter, int Row)
{
    QStringList Words;
    for (int Month = 3 * Quarter + 1; Month <= 3 * Quarter + 3; ++Month) {
        std::vector<TDayCell> Cells = ChronoMonthCells(Year, Month);
        std::erase_if(Cells, [Row](const TDayCell& Cell) { return Cell.Row != Row; });
        std::sort(Cells.begin(), Cells.end(), [](const TDayCell& A, const TDayCell& B) { return A.Column < B.Column; });
        for (const TDayCell& Cell : Cells)
            Words.append(QString::number(Cell.Day));
    }
    return Words;
}

// The median height in points of the day numbers on a printed calendar page.
double BodyHeight(const QString& Pdf, int Year)
{
    QList<double> Heights;
    for (const TPdfWord& Word : PdfWords(Pdf)) {
        bool Number = false;
        Word.Text.toInt(&Number);
        if (Number && Word.Text != QString::number(Year))
            Heights.append(Word.Bottom - Word.Top);
    }
    return Heights.size() >= 365 ? Median(Heights) : 0;
}

} // namespace

class TestPrintOnQueue : public TQtCalendarTest
{
    Q_OBJECT

private:
    std::unique_ptr<TPlatformGuard> Installed;
    QTemporaryDir StartDir;
    TQtPicture Shown{QImage()};
    // What the window would print: 2024 with the built-in dates, A4, the start folder's kitten.bmp.
    TCalendar Calendar;
    std::string PictureFile;

    static TPaperSize PaperNamed(const QString& Name) { return Name == "A4" ? TPaperSize::A4 : TPaperSize::A6; }

    // The helper's printer object, a new one for each test.
    std::unique_ptr<TQtPrinter> Target;

    QString PrintMessage(const TQtPicture& Picture) { return ::PrintMessage(Calendar, PictureFile, *Target, Picture); }
    QString Skip;

    // Prints the page on Paper through the default queue and returns the file the queue captured, or an
    // empty text (with a warning saying why).
    QString PrintAndCapture(const QString& Paper)
    {
        Calendar.PaperSize = PaperNamed(Paper);
        const QList<int> Before = JobIds();
        const QString Message = PrintMessage(Shown);
        if (!Message.isEmpty()) {
            qWarning().noquote() << "Print failed:" << Message;
            return {};
        }
        const int Job = NewJob(Before);
        return Job > 0 ? WaitForCapturedJob(Job) : QString();
    }

private slots:
    void initTestCase()
    {
        Skip = RealQueueUnavailable();
        QImage Picture(160, 100, QImage::Format_RGB32);
        Picture.fill(PictureColour);
        Shown = TQtPicture(Picture);
        QVERIFY(Picture.save(StartDir.filePath("kitten.bmp"), "BMP"));
    }

private:
    void SetUp() override
    {
        if (!Skip.isEmpty())
            QSKIP(qPrintable(Skip));
        Installed = std::make_unique<TPlatformGuard>(PrintPlatform);
        Target = std::make_unique<TQtPrinter>();
        Calendar = MakeCalendar(2024, DefaultHolidays(), TPaperSize::A4);
        PictureFile = StartDir.filePath("kitten.bmp").toStdString();
    }

    void TearDown() override
    {
        Target.reset();
        Installed.reset();
    }

private slots:
    void printsOnePage_data()
    {
        QTest::addColumn<QString>("Paper");
        QTest::newRow("A4") << "A4";
        QTest::newRow("A6") << "A6";
    }

    // The paper setting chooses the type's size; the sheet is the printer's.
    void printsOnePage()
    {
        QFETCH(QString, Paper);
        const QString Pdf = PrintAndCapture(Paper);
        QVERIFY2(!Pdf.isEmpty(), "the queue captured no file for the job");

        QCOMPARE(PdfPageCount(Pdf), 1);
        QCOMPARE(PdfImageCount(Pdf), 1);

        // The text: the title, then every week row's days in order (the sixth week folded into the first row).
        const QList<QStringList> Lines = PdfTextLines(Pdf);
        qsizetype At = FindLine(Lines, {"Calendar", "for", "2024"}, 0);
        QVERIFY2(At >= 0, "no title line");
        for (int Quarter = 0; Quarter < 4; ++Quarter) {
            for (int Row = 1; Row <= 5; ++Row) {
                const QStringList Days = ExpectedWeekRow(2024, Quarter, Row);
                At = FindLine(Lines, Days, At + 1);
                QVERIFY2(At >= 0, qPrintable(QString("week row %1 of quarter %2 missing or out of order: %3")
                                                 .arg(Row)
                                                 .arg(Quarter)
                                                 .arg(Days.join(' '))));
            }
        }

        // The picture fills the top half of the printable area; the calendar lies below the middle.
        const int Dpi = 72;
        const QImage Page = RenderPdfPage(Pdf, Dpi).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!Page.isNull());
        QPrinter* Device = &Target->Qt();
        const QRectF Printable = Device->pageLayout().paintRect(QPageLayout::Point);
        const double Scale = Dpi / 72.0;
        const int Left = static_cast<int>(std::ceil(Printable.left() * Scale)) + 1;
        const int Right = static_cast<int>(std::floor(Printable.right() * Scale)) - 1;
        const int Top = static_cast<int>(std::ceil(Printable.top() * Scale)) + 1;
        const int Middle = static_cast<int>(std::lround((Printable.top() + Printable.height() / 2) * Scale));
        int Green = 0;
        int All = 0;
        for (int Y = Top; Y < Middle - 1; ++Y)
            for (int X = Left; X < Right; ++X, ++All)
                Green += Near(Page.pixel(X, Y), PictureColour, 40) ? 1 : 0;
        QVERIFY2(Green == All,
                 qPrintable(QString("%1 of %2 pixels of the top half are the picture").arg(Green).arg(All)));
        int FirstInk = Page.height();
        int Maroon = 0;
        for (int Y = Middle + 1; Y < Page.height(); ++Y) {
            for (int X = 0; X < Page.width(); ++X) {
                const QRgb Pixel = Page.pixel(X, Y);
                if (!Near(Pixel, Qt::white, 30))
                    FirstInk = std::min(FirstInk, Y);
                Maroon += Near(Pixel, QColor(128, 0, 0), 50) ? 1 : 0;
            }
        }
        for (int X = Left; X < Right; ++X)
            QVERIFY2(Near(Page.pixel(X, Middle + 1), Qt::white, 30), "the picture reaches below the middle");
        QVERIFY2(FirstInk < Page.height(), "nothing below the middle");
        QVERIFY(Maroon > 0);
        QVERIFY(Page.save(ArtifactsDir() + "/printed-page-" + Paper + ".png"));
    }

    // The body's type, measured as the day numbers' height on both pages: A6's is half of A4's.
    void a6BodyIsHalfOfA4()
    {
        const QString A4 = PrintAndCapture("A4");
        QVERIFY2(!A4.isEmpty(), "the queue captured no file for the A4 job");
        // The same printer object, as after the A6 command in the window.
        const QString A6 = PrintAndCapture("A6");
        QVERIFY2(!A6.isEmpty(), "the queue captured no file for the A6 job");
        const double A4Height = BodyHeight(A4, 2024);
        const double A6Height = BodyHeight(A6, 2024);
        QVERIFY2(A4Height > 0 && A6Height > 0, "fewer day numbers than days on a page");
        const double Ratio = A6Height / A4Height;
        QVERIFY2(std::abs(Ratio - 0.5) < 0.05, qPrintable(QString("A6 body at %1 of A4").arg(Ratio)));
    }

    void samePageAsQtEngineGives_data()
    {
        QTest::addColumn<QString>("Paper");
        QTest::newRow("A4") << "A4";
        QTest::newRow("A6") << "A6";
    }

    // The page handed over by the printer object is the page Qt's CUPS engine hands over itself: the
    // same text, and the same rendering to the pixel.
    void samePageAsQtEngineGives()
    {
        QFETCH(QString, Paper);
        Calendar.PaperSize = PaperNamed(Paper);

        // The reference printer stands in as the printer object.
        QList<int> Before = JobIds();
        {
            TQtEnginePrinter Reference;
            PrintCalendarPage(Calendar, PictureFile, Reference, Shown);
        }
        const int ReferenceJob = NewJob(Before);
        QVERIFY(ReferenceJob > 0);
        const QString Reference = WaitForCapturedJob(ReferenceJob);
        QVERIFY2(!Reference.isEmpty(), "the queue captured no file for the reference page");

        const QString Pdf = PrintAndCapture(Paper);
        QVERIFY2(!Pdf.isEmpty(), "the queue captured no file for the job");

        QCOMPARE(PdfTextLines(Pdf), PdfTextLines(Reference));
        const QImage Page = RenderPdfPage(Pdf, 150).convertToFormat(QImage::Format_RGB32);
        const QImage ReferencePage = RenderPdfPage(Reference, 150).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!Page.isNull());
        QCOMPARE(Page.size(), ReferencePage.size());
        int Differing = 0;
        for (int Y = 0; Y < Page.height(); ++Y)
            for (int X = 0; X < Page.width(); ++X)
                Differing += Page.pixel(X, Y) != ReferencePage.pixel(X, Y) ? 1 : 0;
        QCOMPARE(Differing, 0);
    }

    // What fails on the server is named, with the printer, and leaves nothing queued.
    void namedFailuresLeaveNothingQueued_data()
    {
        QTest::addColumn<QString>("What");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("queue deleted after it was chosen") << "delete"
                                                           << "The printer \"CalendarPDF\" no longer exists.";
        QTest::newRow("server shut down") << "shut down"
                                          << "The print server of the printer \"CalendarPDF\" is not running.";
        QTest::newRow("queue not accepting jobs") << "reject"
                                                  << "Destination \"CalendarPDF\" is not accepting jobs.";
    }

    void namedFailuresLeaveNothingQueued()
    {
        QFETCH(QString, What);
        QFETCH(QString, Expected);
        TPrivateCupsd Server;
        QVERIFY2(Server.Started(), qPrintable(Server.Errors));
        const TCupsServerGuard Using(Server.Socket);
        Target = std::make_unique<TQtPrinter>();
        // The printer is chosen while the queue is there.
        Target->Select();
        QCOMPARE(Target->Qt().printerName(), QString("CalendarPDF"));
        const QString Folder = CaptureFolder("CalendarPDF");
        QVERIFY(!Folder.isEmpty());

        if (What == "delete")
            QCOMPARE(RunCupsTool("lpadmin", {"-x", "CalendarPDF"}), 0);
        else if (What == "reject")
            QCOMPARE(RunCupsTool("cupsreject", {"CalendarPDF"}), 0);
        else
            Server.Stop();

        QCOMPARE(PrintMessage(Shown), Expected);
        QVERIFY(!Target->Printing());
        if (What != "shut down")
            QCOMPARE(JobIds(), QList<int>());
        QCOMPARE(QDir(Folder).entryList(QDir::Files), QStringList());
    }

    void unreadablePictureReachesNoQueue_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("missing") << "missing/kitten.bmp" << QByteArray() << "Cannot open file %1";
        QTest::newRow("not a bitmap") << "kitten.bmp" << QByteArray("GIF89a, not a bitmap")
                                      << "Bitmap image is not valid";
        QTest::newRow("cut short") << "kitten.bmp" << QByteArray("BM\x36\x10") << "Stream read error";
    }

    void unreadablePictureReachesNoQueue()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Expected);
        QTemporaryDir Start;
        const QString Path = Start.filePath(Name);
        if (!Bytes.isEmpty()) {
            QFile File(Path);
            QVERIFY(File.open(QIODevice::WriteOnly));
            File.write(Bytes);
        }
        PictureFile = Path.toStdString();
        const QList<int> Before = JobIds();

        QCOMPARE(PrintMessage(Shown), Expected.contains("%1") ? Expected.arg(Path) : Expected);
        QCOMPARE(JobIds(), Before);
        QVERIFY(QueueIdle("CalendarPDF"));
        QVERIFY(!Target->Printing());
    }

    // A page that cannot be written whole gives the error box with the system's reason and sends no job,
    // and nothing of it is left in the temporary folder; a temporary folder that does not exist fails
    // the same way. Writes that fail part-way are made by a limit on the size of this process's files,
    // as a full disk makes them (the reason then reads "No space left on device").
    void unfinishedPageReachesNoQueue_data()
    {
        QTest::addColumn<QString>("Folder");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("temporary folder missing") << "missing"
                                                  << "The page could not be finished: No such file or directory";
        QTest::newRow("writes fail part-way") << "limited"
                                              << "The page could not be finished: File too large";
    }

    void unfinishedPageReachesNoQueue()
    {
        QFETCH(QString, Folder);
        QFETCH(QString, Expected);
        QTemporaryDir Temporary;
        const QString Named = Folder == "missing" ? Temporary.filePath("gone") : Temporary.path();
        const bool WasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray Was = qgetenv("TMPDIR");
        qputenv("TMPDIR", Named.toLocal8Bit());
        const QList<int> Before = JobIds();
        QString Message;
        {
            // 4 KiB: the page with its picture takes several times that.
            const TFileSizeLimit Limit(Folder == "limited" ? 4096 : 0);
            Message = PrintMessage(Shown);
        }
        // Unset again when it was: an empty TMPDIR sends the print tools' files to the root folder.
        if (WasSet)
            qputenv("TMPDIR", Was);
        else
            qunsetenv("TMPDIR");
        QCOMPARE(Message, Expected);
        QCOMPARE(JobIds(), Before);
        QVERIFY(!Target->Printing());
        QCOMPARE(QDir(Temporary.path()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(Named) || Folder != "missing");
    }

    void droppedJobReachesNoQueue()
    {
        const QList<int> Before = JobIds();
        const QStringList FilesBefore = CapturedFiles("CalendarPDF");
        TPrinter& Page = *Target;
        Page.BeginDoc();
        Page.Canvas().StretchDraw({0, 0, Page.PageWidth(), Page.PageHeight() / 2}, Shown);
        Page.Canvas().TextOut(0, Page.PageHeight() / 2, "half a page");
        Page.Abort();

        QVERIFY(!Page.Printing());
        // Abort has returned: the server would list a job submitted by now.
        QCOMPARE(JobIds(), Before);
        QVERIFY(QueueIdle("CalendarPDF"));
        QCOMPARE(CapturedFiles("CalendarPDF"), FilesBefore);
    }

    void noQueueIsNoDefaultPrinter()
    {
        TPrivateCupsd Empty({"--no-queue"});
        QVERIFY2(Empty.Started(), qPrintable(Empty.Errors));
        const TCupsServerGuard Using(Empty.Socket);
        Target = std::make_unique<TQtPrinter>();

        QCOMPARE(PrintMessage(Shown), QString("There is no default printer currently selected"));
        // The set-up dialog fails before it opens; a dialog that opened anyway is closed and reported.
        bool Opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* Modal = QApplication::activeModalWidget()) {
                Opened = true;
                Modal->close();
            }
        });
        QString Message;
        try {
            TQtPrinterSetupDialog(*Target).Execute();
        } catch (const TPrinterError& Error) {
            Message = Error.what();
        }
        QCOMPARE(Message, QString("There is no default printer currently selected"));
        QVERIFY(!Opened);
    }

    void landscapePageLiesInsideTheTurnedPrintableArea_data()
    {
        QTest::addColumn<QString>("Paper"); // the queue's paper, turned to landscape
        QTest::addColumn<QString>("Type");  // the paper setting that chooses the type's size
        QTest::addColumn<QString>("Turn");  // the driver's *LandscapeOrientation
        // The driver's ImageableArea, in points from the upright sheet's top-left corner.
        QTest::addColumn<QRectF>("Imageable");
        QTest::addColumn<bool>("Fits");
        // tests/print/uneven-margins.ppd: A4 is 595 x 842 points, ImageableArea "12 30 575 800"; A5 is
        // 420 x 595, ImageableArea "12 30 400 553" (left, bottom, right, top from the bottom-left corner).
        const QRectF A4(QPointF(12, 842 - 800), QPointF(575, 842 - 30));
        const QRectF A5(QPointF(12, 595 - 553), QPointF(400, 595 - 30));
        // The "A4" type needs more than either landscape page is high. The "A6" type fits on A5 in the
        // turned area (388 points high) but not in the unturned one (348).
        struct TRow
        {
            const char* Name;
            QString Paper;
            QString Type;
            QString Turn;
            bool Fits;
        };
        const TRow Rows[] = {
            {"A4, A4 type", "A4", "A4", "Plus90", false},
            {"A4, A6 type", "A4", "A6", "Plus90", true},
            {"A5, A4 type", "A5", "A4", "Plus90", false},
            {"A5, A6 type", "A5", "A6", "Plus90", true},
            {"A4, A6 type, turned clockwise", "A4", "A6", "Minus90", true},
            {"A5, A6 type, turned clockwise", "A5", "A6", "Minus90", true},
        };
        for (const TRow& Row : Rows)
            QTest::newRow(Row.Name) << Row.Paper << Row.Type << Row.Turn << (Row.Paper == "A4" ? A4 : A5) << Row.Fits;
    }

    // A landscape page on a queue whose unprintable strips differ on all four sides. The sheet is read
    // as it leaves the printer, upright, with the page turned onto it as the driver says: the picture and
    // every day lie inside the driver's imageable area, and the picture spans its length along the top
    // edge of the page, which runs along the sheet's left edge when turned counter-clockwise (Plus90)
    // and along its right edge when turned clockwise.
    void landscapePageLiesInsideTheTurnedPrintableArea()
    {
        QFETCH(QString, Paper);
        QFETCH(QString, Type);
        QFETCH(QString, Turn);
        QFETCH(QRectF, Imageable);
        QFETCH(bool, Fits);

        QTemporaryDir Drivers;
        QFile Source(UNEVEN_MARGINS_PPD);
        QVERIFY(Source.open(QIODevice::ReadOnly));
        QByteArray Driver = Source.readAll();
        QVERIFY(Driver.contains("*LandscapeOrientation: Plus90"));
        Driver.replace("*LandscapeOrientation: Plus90", "*LandscapeOrientation: " + Turn.toLatin1());
        QFile Written(Drivers.filePath("uneven.ppd"));
        QVERIFY(Written.open(QIODevice::WriteOnly) && Written.write(Driver) == Driver.size());
        Written.close();

        TPrivateCupsd Server({"--no-queue"});
        QVERIFY2(Server.Started(), qPrintable(Server.Errors));
        const TCupsServerGuard Using(Server.Socket);
        QVERIFY(!AddQueue("Uneven", {"--ppd", Written.fileName(), "-o", "PageSize=" + Paper}).isEmpty());
        QCOMPARE(RunCupsTool("lpadmin", {"-d", "Uneven"}), 0);
        Target = std::make_unique<TQtPrinter>();
        Calendar = MakeCalendar(2027, Calendar.Holidays, Calendar.PaperSize);

        // Turned to landscape as the set-up dialog hands it over.
        auto Chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
        Chosen->setPrinterName("Uneven");
        Chosen->setPageSize(QPrinterInfo(*Chosen).defaultPageSize());
        Chosen->setPageOrientation(QPageLayout::Landscape);
        Target->Adopt(std::move(Chosen));

        Calendar.PaperSize = PaperNamed(Type);
        const QString Message = PrintMessage(Shown);
        if (!Fits) {
            QCOMPARE(Message, QString("The calendar does not fit on this page: choose A6, larger paper or portrait "
                                      "orientation."));
            QVERIFY(JobIds().isEmpty());
            QVERIFY(QueueIdle("Uneven"));
            return;
        }
        QVERIFY2(Message.isEmpty(), qPrintable(Message));
        const int Job = NewJob({});
        QVERIFY(Job > 0);
        const QString Pdf = WaitForCapturedJob(Job);
        QVERIFY2(!Pdf.isEmpty(), "the queue captured no file for the job");
        QCOMPARE(PdfPageCount(Pdf), 1);

        const int Dpi = 144;
        const double Scale = Dpi / 72.0;
        const QImage Sheet = RenderPdfPage(Pdf, Dpi).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!Sheet.isNull());
        const QSizeF Upright = Paper == "A4" ? QSizeF(595, 842) : QSizeF(420, 595);
        QVERIFY2(std::abs(Sheet.width() - Upright.width() * Scale) <= 2 &&
                     std::abs(Sheet.height() - Upright.height() * Scale) <= 2,
                 qPrintable(QString("the sheet is %1 x %2 pixels").arg(Sheet.width()).arg(Sheet.height())));

        // In the sheet's pixels; an edge pixel of the picture may be shaded from a point's fraction.
        const QRectF Area(Imageable.topLeft() * Scale, Imageable.bottomRight() * Scale);
        const QRect Ink = BoxOf(Sheet, [](QRgb Pixel) { return !Near(Pixel, Qt::white, 30); });
        const auto Within = [](double Value, double Low, double High) { return Value >= Low - 1 && Value <= High + 1; };
        const auto Show = [](const QRectF& Box) {
            return QString("x %1..%2, y %3..%4").arg(Box.left()).arg(Box.right()).arg(Box.top()).arg(Box.bottom());
        };
        QVERIFY2(!Ink.isEmpty() && Within(Ink.left(), Area.left(), Area.right()) &&
                     Within(Ink.right() + 1, Area.left(), Area.right()) &&
                     Within(Ink.top(), Area.top(), Area.bottom()) &&
                     Within(Ink.bottom() + 1, Area.top(), Area.bottom()),
                 qPrintable("ink at " + Show(QRectF(Ink.left(), Ink.top(), Ink.width(), Ink.height())) +
                            " outside the imageable area " + Show(Area)));

        const QRect Picture = BoxOf(Sheet, [](QRgb Pixel) { return Near(Pixel, PictureColour, 40); });
        const auto Close = [](double Value, double Expected) { return std::abs(Value - Expected) <= 1.5; };
        const double PictureLeft = Turn == "Plus90" ? Area.left() : Area.left() + Area.width() / 2;
        QVERIFY2(Close(Picture.top(), Area.top()) && Close(Picture.bottom() + 1, Area.bottom()) &&
                     Close(Picture.left(), PictureLeft) && Close(Picture.right() + 1, PictureLeft + Area.width() / 2),
                 qPrintable("the picture at " +
                            Show(QRectF(Picture.left(), Picture.top(), Picture.width(), Picture.height())) +
                            ", the imageable area " + Show(Area)));

        // Every day of 2027 once, counted by value as on the A5 page below.
        QList<int> Count(32, 0);
        for (const TPdfWord& Word : PdfWords(Pdf)) {
            bool Number = false;
            const int Value = Word.Text.toInt(&Number);
            if (Number && Value >= 1 && Value <= 31)
                ++Count[Value];
        }
        for (int Day = 1; Day <= 31; ++Day) {
            const int Expected = Day <= 28 ? 12 : Day <= 30 ? 11 : 7;
            QVERIFY2(Count[Day] == Expected, qPrintable(QString("day %1 printed %2 times").arg(Day).arg(Count[Day])));
        }
        QVERIFY(Sheet.save(ArtifactsDir() + "/printed-landscape-" + Paper + "-" + Turn + ".png"));
    }

    // A queue whose default paper is A5 (lpadmin -o PageSize=A5). The "A4" type would run off the bottom of the half
    // page left below the picture (about 131 mm of calendar on 105 mm), so the page is refused and nothing reaches the
    // queue; the "A6" type fits, and all 365 days of 2027 are printed on one A5 page.
    void a5QueueRefusesTheLargeType()
    {
        TPrivateCupsd Server({"--no-queue"});
        QVERIFY2(Server.Started(), qPrintable(Server.Errors));
        const TCupsServerGuard Using(Server.Socket);
        QVERIFY(!AddQueue("CalendarA5", {"-o", "PageSize=A5"}).isEmpty());
        QCOMPARE(RunCupsTool("lpadmin", {"-d", "CalendarA5"}), 0);
        Target = std::make_unique<TQtPrinter>();
        Calendar = MakeCalendar(2027, Calendar.Holidays, Calendar.PaperSize);

        // The printer object lays the page out on the queue's own paper, as the spooler prints it.
        QVERIFY2(IsA5(Target->Qt()), "the printer object did not take up the queue's default paper");

        Calendar.PaperSize = TPaperSize::A4;
        QCOMPARE(PrintMessage(Shown), QString("The calendar does not fit on this page: choose A6 or larger paper."));
        QVERIFY(!Target->Printing());
        // The command has returned: the server would list a job submitted by now.
        QVERIFY(JobIds().isEmpty());
        QVERIFY(QueueIdle("CalendarA5"));
        QVERIFY(CapturedFiles("CalendarA5").isEmpty());
        QVERIFY(IsA5(Target->Qt()));

        Calendar.PaperSize = TPaperSize::A6;
        const QString Message = PrintMessage(Shown);
        QVERIFY2(Message.isEmpty(), qPrintable(Message));
        const int Job = NewJob({});
        QVERIFY(Job > 0);
        const QString Pdf = WaitForCapturedJob(Job);
        QVERIFY2(!Pdf.isEmpty(), "the queue captured no file for the job");
        QCOMPARE(PdfPageCount(Pdf), 1);
        // A5 is 148 x 210 mm: 419.5 x 595.3 points.
        const QSizeF Page = PdfPageSize(Pdf);
        QVERIFY2(std::abs(Page.width() - 419.5) < 2 && std::abs(Page.height() - 595.3) < 2,
                 qPrintable(QString("the page is %1 x %2 points").arg(Page.width()).arg(Page.height())));
        // Every day of 2027 once: the day numbers of the page, counted by value, are 1..31 as often as
        // that many months have them (12 months reach 28, 11 reach 30, 7 reach 31; 2027 is no leap year).
        QList<int> Count(32, 0);
        for (const TPdfWord& Word : PdfWords(Pdf)) {
            bool Number = false;
            const int Value = Word.Text.toInt(&Number);
            if (Number && Value >= 1 && Value <= 31)
                ++Count[Value];
        }
        int Days = 0;
        for (int Day = 1; Day <= 31; ++Day) {
            const int Expected = Day <= 28 ? 12 : Day <= 30 ? 11 : 7;
            QVERIFY2(Count[Day] == Expected, qPrintable(QString("day %1 printed %2 times").arg(Day).arg(Count[Day])));
            Days += Count[Day];
        }
        QCOMPARE(Days, 365);
        QVERIFY(PdfTextLines(Pdf).contains(QStringList{"Calendar", "for", "2027"}));
    }
};

QTEST_MAIN(TestPrintOnQueue)
#include "tst_PrintOnQueue.moc"
