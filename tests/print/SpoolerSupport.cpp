#include "tests/print/SpoolerSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cups/cups.h>
#include <unistd.h>

namespace {

const QString OriginalServer = qEnvironmentVariable("CUPS_SERVER");

QString RunTool(const QString& Program, const QStringList& Arguments, int* Status = nullptr)
{
    QProcess Tool;
    Tool.start(Program, Arguments);
    Tool.waitForFinished(60000);
    if (Status)
        *Status = Tool.exitStatus() == QProcess::NormalExit ? Tool.exitCode() : -1;
    return QString::fromLocal8Bit(Tool.readAllStandardOutput());
}

// The backend's "Out" setting, with ${HOME} in it as the job owner's (our) home.
QString OutputFolder()
{
    QString Out = QDir::homePath() + "/PDF";
    QFile Conf("/etc/cups/cups-pdf.conf");
    if (Conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!Conf.atEnd()) {
            const QString Line = QString::fromLocal8Bit(Conf.readLine()).trimmed();
            if (Line.startsWith("Out ") || Line.startsWith("Out\t"))
                Out = Line.mid(4).trimmed();
        }
    }
    Out.replace("${HOME}", QDir::homePath());
    return Out;
}

} // namespace

QString RealQueueUnavailable()
{
    if (OriginalServer.isEmpty())
        return "CUPS_SERVER is not set: run the tests through scripts/with-services.sh";
    if (::geteuid() != 0)
        return "not root: the PDF backend of the private queue writes only when it runs as root";
    return {};
}

TPrivateCupsd::TPrivateCupsd(const QStringList& Arguments)
{
    QProcess Script;
    Script.start(PRIVATE_CUPSD_SCRIPT, QStringList{"start", Dir.path() + "/cups"} + Arguments);
    Script.waitForFinished(60000);
    Errors = QString::fromLocal8Bit(Script.readAllStandardError());
    if (Script.exitStatus() == QProcess::NormalExit && Script.exitCode() == 0)
        Socket = QString::fromLocal8Bit(Script.readAllStandardOutput()).trimmed();
}

TPrivateCupsd::~TPrivateCupsd()
{
    QProcess::execute(PRIVATE_CUPSD_SCRIPT, {"stop", Dir.path() + "/cups"});
}

void UseCupsServer(const QString& Server)
{
    const QString Target = Server.isEmpty() ? OriginalServer : Server;
    qputenv("CUPS_SERVER", Target.toLocal8Bit());
    cupsSetServer(Target.isEmpty() ? nullptr : Target.toLocal8Bit().constData());
}

int RunCupsTool(const QString& Program, const QStringList& Arguments, QString* Output)
{
    int Status = 0;
    const QString Text = RunTool(Program, Arguments, &Status);
    if (Output)
        *Output = Text;
    return Status;
}

QList<int> JobIds()
{
    QList<int> Ids;
    cups_job_t* Jobs = nullptr;
    const int Count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int I = 0; I < Count; ++I)
        Ids.append(Jobs[I].id);
    cupsFreeJobs(Count, Jobs);
    return Ids;
}

int NewJob(const QList<int>& Before)
{
    QList<int> New;
    for (int Id : JobIds())
        if (!Before.contains(Id))
            New.append(Id);
    if (New.size() != 1) {
        qWarning() << "expected one new job, found" << New;
        return 0;
    }
    return New.front();
}

QStringList OutputPdfs()
{
    QStringList Paths;
    const QDir Out(OutputFolder());
    for (const QString& Name : Out.entryList({"*.pdf"}, QDir::Files))
        Paths.append(Out.filePath(Name));
    return Paths;
}

QString WaitForJobPdf(int Id, int TimeoutMs)
{
    // The file appears before it is whole: wait for the job to be completed, then for the file to end
    // in %%EOF and to stop growing.
    const QRegularExpression Name(QString("job_%1\\.pdf$").arg(Id));
    QElapsedTimer Clock;
    Clock.start();
    qint64 LastSize = -1;
    while (Clock.elapsed() < TimeoutMs) {
        bool Completed = false;
        cups_job_t* Jobs = nullptr;
        const int Count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
        for (int I = 0; I < Count; ++I)
            Completed = Completed || Jobs[I].id == Id;
        cupsFreeJobs(Count, Jobs);
        if (Completed) {
            for (const QString& Pdf : OutputPdfs()) {
                if (!Name.match(Pdf).hasMatch())
                    continue;
                QFile File(Pdf);
                const qint64 Size = File.size();
                if (Size > 0 && Size == LastSize && File.open(QIODevice::ReadOnly)) {
                    File.seek(std::max<qint64>(0, Size - 16));
                    if (File.readAll().contains("%%EOF"))
                        return Pdf;
                }
                LastSize = Size;
            }
        }
        QThread::msleep(50);
    }
    return {};
}

int PdfPageCount(const QString& Pdf)
{
    const QString Info = RunTool("pdfinfo", {Pdf});
    const auto Match = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(Info);
    return Match.hasMatch() ? Match.captured(1).toInt() : -1;
}

int PdfImageCount(const QString& Pdf)
{
    // Two header lines, then one line per image.
    const QStringList Lines = RunTool("pdfimages", {"-list", Pdf}).split('\n', Qt::SkipEmptyParts);
    return static_cast<int>(Lines.size()) - 2;
}

QList<QStringList> PdfTextLines(const QString& Pdf)
{
    QList<QStringList> Lines;
    for (const QString& Line : RunTool("pdftotext", {"-layout", Pdf, "-"}).split('\n')) {
        const QStringList Words = Line.split(' ', Qt::SkipEmptyParts);
        if (!Words.isEmpty())
            Lines.append(Words);
    }
    return Lines;
}

QList<TPdfWord> PdfWords(const QString& Pdf)
{
    QList<TPdfWord> Words;
    const QString Html = RunTool("pdftotext", {"-bbox", Pdf, "-"});
    const QRegularExpression Word(
        "<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" yMax=\"([^\"]+)\">([^<]*)</word>");
    for (auto It = Word.globalMatch(Html); It.hasNext();) {
        const auto Match = It.next();
        Words.append({Match.captured(3), Match.captured(1).toDouble(), Match.captured(2).toDouble()});
    }
    return Words;
}

QImage RenderPdfPage(const QString& Pdf, int Dpi)
{
    QTemporaryDir Dir;
    const QString Stem = Dir.path() + "/page";
    RunTool("pdftoppm", {"-png", "-singlefile", "-r", QString::number(Dpi), Pdf, Stem});
    return QImage(Stem + ".png");
}
