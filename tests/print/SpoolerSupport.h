#pragma once
// The print tests' view of a private cupsd: starting extra servers, switching this process between them,
// following jobs to the PDFs the PDF backend writes, and reading those PDFs back with poppler's tools.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Why the real-queue tests cannot run here, or an empty text when they can: they need CUPS_SERVER (a
// private server, see scripts/with-services.sh) and root, as the PDF backend runs only as root.
QString RealQueueUnavailable();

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
    // The CUPS_SERVER value, empty when the server did not start; Errors holds why.
    QString Socket;
    QString Errors;

private:
    QTemporaryDir Dir;
};

// Sends this process's CUPS requests (Qt's among them) to Server; an empty text goes back to CUPS_SERVER
// as it was when the tests began.
void UseCupsServer(const QString& Server);

// Runs a CUPS command-line tool against the current server; returns its exit status.
int RunCupsTool(const QString& Program, const QStringList& Arguments, QString* Output = nullptr);

// The ids of every job the current server knows, finished or not.
QList<int> JobIds();

// The id of the one job that is in JobIds() now and was not in Before; 0 (and a failed check) otherwise.
int NewJob(const QList<int>& Before);

// Waits until job Id is completed and its PDF is whole; returns the PDF's path, or an empty text after
// TimeoutMs. The PDF lies in the PDF backend's output folder.
QString WaitForJobPdf(int Id, int TimeoutMs = 30000);

// The PDF files in the backend's output folder now.
QStringList OutputPdfs();

// Poppler's readings of a PDF.
int PdfPageCount(const QString& Pdf);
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
