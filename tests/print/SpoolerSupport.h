#pragma once
// The print tests' view of a private cupsd (tests/print/private-cupsd.sh): starting extra servers,
// switching this process between them, adding queues, following jobs to the files the queues captured,
// and reading those files back with poppler's tools.
//
// Every queue of a private server writes each job into a folder of its own, as the file "job-ID"; the
// file has that name only once it is whole. A queue made with a driver (the default) runs the filter
// chain of a PDF printer first, so the file is a PDF, possibly behind a printer-language header that
// poppler reads past; a raw queue captures exactly the bytes submitted.
//
// Typical use, inside a test run through scripts/with-services.sh:
//     const QString Folder = AddQueue("Small", {"-o", "PageSize=A5"});
//     const QList<int> Before = JobIds();
//     ... print to "Small" ...
//     const QString File = WaitForCapturedJob(NewJob(Before));
//     QCOMPARE(PdfPageCount(File), 1);
// and to show that nothing was printed, once the command has returned:
//     QCOMPARE(JobIds(), Before);
//     QVERIFY(QueueIdle("Small"));

#include "platform/qt/QtPlatform.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

// Why the real-queue tests cannot run here, or an empty text when they can: they need CUPS_SERVER naming
// a private server (scripts/with-services.sh starts one) and poppler's command-line tools.
QString RealQueueUnavailable();

// The platform the program runs on, as the print tests install it: error boxes and notices are captured
// in ErrorBoxes and Notices rather than shown, and the working folder is Directory when set.
class TPrintTestPlatform : public TQtPlatform
{
public:
    void ErrorBox(const std::string& Caption, const std::string& Text) override;
    void Notice(const std::string& Caption, const std::string& Text) override;
    std::string CurrentDirectory() override;

    // The text of each box shown, in order.
    QStringList ErrorBoxes;
    QStringList Notices;
    std::string Directory;

protected:
    // The main window, once there is one.
    QWidget* DialogParent() const override;
};

// A private cupsd of a test's own, stopped and removed when the object ends.
class TPrivateCupsd
{
public:
    // Arguments go to private-cupsd.sh after "start DIR" ("--no-queue", "--queue NAME").
    explicit TPrivateCupsd(const QStringList& Arguments = {});
    ~TPrivateCupsd();
    TPrivateCupsd(const TPrivateCupsd&) = delete;
    TPrivateCupsd& operator=(const TPrivateCupsd&) = delete;

    bool Started() const { return !Socket.isEmpty(); }
    // The server's process id, 0 when it did not start.
    qint64 Pid() const;
    // Stops the server now (the destructor then has nothing left to do).
    void Stop();
    // The CUPS_SERVER value, empty when the server did not start; Errors holds why.
    QString Socket;
    QString Errors;

private:
    QTemporaryDir Dir;
};

// Sends this process's CUPS requests (Qt's among them) to Server, and those of the programs it starts
// (CUPS_SERVER) to ForPrograms, or to Server when that is empty, for the guard's lifetime; then puts back
// what was there, whatever way the test ends.
class TCupsServerGuard
{
public:
    explicit TCupsServerGuard(const QString& Server, const QString& ForPrograms = {});
    ~TCupsServerGuard();
    TCupsServerGuard(const TCupsServerGuard&) = delete;
    TCupsServerGuard& operator=(const TCupsServerGuard&) = delete;

private:
    QByteArray Before;
    bool WasSet;
};

// Sets the environment variable Name to Value (unset for a null Value) for the guard's lifetime.
class TEnvironmentGuard
{
public:
    TEnvironmentGuard(const char* Name, const QByteArray& Value);
    ~TEnvironmentGuard();
    TEnvironmentGuard(const TEnvironmentGuard&) = delete;
    TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;

private:
    const char* Name;
    QByteArray Before;
    bool WasSet;
};

// Stops process Pid (SIGSTOP) for the guard's lifetime, and lets it go on (SIGCONT) however the test ends.
class TStoppedProcess
{
public:
    explicit TStoppedProcess(qint64 Pid);
    ~TStoppedProcess();
    TStoppedProcess(const TStoppedProcess&) = delete;
    TStoppedProcess& operator=(const TStoppedProcess&) = delete;

    bool Stopped() const { return Done; }

private:
    qint64 Pid;
    bool Done;
};

// Runs a CUPS command-line tool against the current server and returns its exit status (-1 when it
// could not run). A bare name is looked for in /usr/sbin, /usr/bin and /sbin before PATH, since a
// user's PATH often lacks /usr/sbin, where lpadmin and cupsreject live.
int RunCupsTool(const QString& Program, const QStringList& Arguments, QString* Output = nullptr);

// Adds queue Name, accepting and enabled, to the current (private) server. Options are private-cupsd.sh
// add-queue's: lpadmin options ("-o", "PageSize=A5") and "--raw" for a queue without a driver. Returns
// the folder its jobs land in, or an empty text (with a warning saying why) when it failed.
QString AddQueue(const QString& Name, const QStringList& Options = {});

// The folder queue Queue of the current server captures its jobs in, from its device URI
// ("capture:FOLDER"); empty when there is no such queue or it captures nothing.
QString CaptureFolder(const QString& Queue);

// The captured files of queue Queue now, whole ones only, in the order of their job ids.
QStringList CapturedFiles(const QString& Queue);

// The ids of every job the current server knows, finished or not; of queue Queue alone when given.
QList<int> JobIds(const QString& Queue = {});

// The id of the one job that is in JobIds() now and was not in Before; 0 (and a warning) otherwise.
int NewJob(const QList<int>& Before);

// True when queue Queue of the current server is idle (not processing) and holds no job that is still
// to be done (pending, held or processing).
bool QueueIdle(const QString& Queue);

// Waits until job Id of the current server has completed, then returns the file its queue captured,
// or an empty text (with a warning giving the job's state) after TimeoutMs or when the job ended in
// any other way. Waits on the server's state, never for a fixed time.
QString WaitForCapturedJob(int Id, int TimeoutMs = 30000);

// Poppler's readings of a PDF.
int PdfPageCount(const QString& Pdf);
// The first page's size in points, as poppler reads it; an empty size when unreadable.
QSizeF PdfPageSize(const QString& Pdf);
int PdfImageCount(const QString& Pdf);
// The words of each text line, in reading order (columns of spaces are not kept by the extraction).
QList<QStringList> PdfTextLines(const QString& Pdf);
// Each word with its box in points: (word, yMin, yMax) in the order the PDF holds them.
struct TPdfWord
{
    QString Text;
    double Top = 0;
    double Bottom = 0;
};
QList<TPdfWord> PdfWords(const QString& Pdf);
// The first page rendered at Dpi.
QImage RenderPdfPage(const QString& Pdf, int Dpi);
