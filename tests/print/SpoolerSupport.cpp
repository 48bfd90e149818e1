/*
 * Starts and stops private cupsd servers through a script, steers this process and its child
 * programs to one of them, and follows print jobs to the files their queues leave behind. RunTool
 * starts each outside program here and gathers its output, and the PDF readers pick their answers
 * out of that text. Job and queue questions go through the CUPS library to whichever server is
 * current, which a TCupsServerGuard may have switched. A test notes JobIds(), prints, finds its
 * job with NewJob and hands that id to WaitForCapturedJob, whose file the PDF readers then take.
 */
#include "tests/print/SpoolerSupport.h"

#include "windows/CalendarUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QtDebug>

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Read once during static initialisation, before a guard can change CUPS_SERVER, so
// RealQueueUnavailable judges the environment the process was started with.
const QString OriginalServer = qEnvironmentVariable("CUPS_SERVER");

// A bare tool name as a path: the administration tools' folders first, then PATH.
QString ToolPath(const QString& Program)
{
    if (Program.contains('/'))
        return Program;
    // A tool found in neither search leaves an empty path; the spawn in RunTool then fails and the
    // status stays -1.
    const QString Found = QStandardPaths::findExecutable(Program, {"/usr/sbin", "/usr/bin", "/sbin"});
    return Found.isEmpty() ? QStandardPaths::findExecutable(Program) : Found;
}

// Runs Program with Arguments and returns its standard output; Status gets its exit status (-1 when it
// could not run, did not exit normally or ran past a minute, when it is killed), Errors its standard
// error. The tool is started with posix_spawn, not QProcess: QProcess starts it through clone(), which
// the ThreadSanitizer runtime the threaded print tests also run under cannot follow.
QString RunTool(const QString& Program, const QStringList& Arguments, int* Status = nullptr, QString* Errors = nullptr)
{
    const QByteArray Path = ToolPath(Program).toLocal8Bit();
    std::vector<QByteArray> Words{Path};
    for (const QString& Argument : Arguments)
        Words.push_back(Argument.toLocal8Bit());
    // Argv points into the buffers that Words owns, so Words must stay alive and unchanged until
    // the spawn is done. The first word is the resolved path, which the tool sees as its argv[0].
    std::vector<char*> Argv;
    for (QByteArray& Word : Words)
        Argv.push_back(Word.data());
    Argv.push_back(nullptr);

    std::array<int, 2> Out{-1, -1};
    std::array<int, 2> Err{-1, -1};
    QByteArray Output;
    QByteArray ErrorText;
    int Code = -1;
    // Close-on-exec keeps the pipe descriptors themselves out of the child; the copies dup2 makes
    // on its standard output and error lose that flag and stay open.
    if (pipe2(Out.data(), O_CLOEXEC) == 0 && pipe2(Err.data(), O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&Actions, Err[1], STDERR_FILENO);
        pid_t Pid = 0;
        const int Spawned = posix_spawn(&Pid, Path.constData(), &Actions, nullptr, Argv.data(), environ);
        // The parent's write ends are closed next. While it held them, the reads below would never
        // see end of file, and the loop would run on until the minute was over.
        posix_spawn_file_actions_destroy(&Actions);
        ::close(Out[1]);
        ::close(Err[1]);
        // posix_spawn returns the error number itself, so the message is made from Spawned and not
        // from errno.
        if (Spawned != 0) {
            ErrorText = QByteArray(Path + ": " + std::strerror(Spawned));
        } else {
            QElapsedTimer Clock;
            Clock.start();
            // Both streams are watched together: a tool that filled one pipe while only the other
            // was being read would block, and neither side would go on.
            std::array<pollfd, 2> Ends{{{Out[0], POLLIN, 0}, {Err[0], POLLIN, 0}}};
            bool Killed = false;
            while (Ends[0].fd >= 0 || Ends[1].fd >= 0) {
                // The limit covers the whole run, not each wait: after 45000 ms, poll may wait
                // 15000 ms at most.
                const qint64 Left = 60000 - Clock.elapsed();
                if (Left <= 0) {
                    ::kill(Pid, SIGKILL);
                    Killed = true;
                    break;
                }
                if (::poll(Ends.data(), Ends.size(), static_cast<int>(Left)) < 0 && errno != EINTR)
                    break;
                for (pollfd& End : Ends) {
                    // A closed pipe may report POLLHUP without POLLIN, and it must still be read
                    // to get the 0 that retires this end.
                    if (End.fd < 0 || !(End.revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    char Piece[4096];
                    const ssize_t Got = ::read(End.fd, Piece, sizeof Piece);
                    if (Got > 0)
                        (&End == &Ends[0] ? Output : ErrorText).append(Piece, Got);
                    else if (Got == 0 || errno != EINTR)
                        End.fd = -1;
                }
            }
            int WaitStatus = 0;
            // A killed child is waited for as well, so that it does not stay behind as a zombie.
            while (::waitpid(Pid, &WaitStatus, 0) < 0 && errno == EINTR) {
            }
            if (!Killed && WIFEXITED(WaitStatus))
                Code = WEXITSTATUS(WaitStatus);
        }
    }
    for (const int End : {Out[0], Err[0]})
        if (End >= 0)
            ::close(End);
    if (Status)
        *Status = Code;
    if (Errors)
        *Errors = QString::fromLocal8Bit(ErrorText);
    return QString::fromLocal8Bit(Output);
}

// A copy of the needed fields of a cups_job_t, which lives on after cupsFreeJobs. Id 0 stands for
// no job seen yet.
struct TJob
{
    int Id = 0;
    QString Queue;
    ipp_jstate_t State = IPP_JSTATE_PENDING;
};

// Every job of the current server (of Queue alone when not empty) in one of the states Which selects.
QList<TJob> Jobs(const QString& Queue, int Which)
{
    QList<TJob> Result;
    cups_job_t* Found = nullptr;
    const QByteArray Name = Queue.toLocal8Bit();
    // A null name asks for all queues, and the 0 asks for the jobs of all users. With a count of
    // zero or less the loop below adds nothing, so a failed request looks like an empty list.
    const int Count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Found, Queue.isEmpty() ? nullptr : Name.constData(), 0, Which);
    for (int I = 0; I < Count; ++I)
        Result.append({Found[I].id, QString::fromLocal8Bit(Found[I].dest), Found[I].state});
    cupsFreeJobs(Count, Found);
    return Result;
}

// One attribute of queue Queue as the server reports it to cupsGetNamedDest, or an empty text.
QString QueueAttribute(const QString& Queue, const char* Name)
{
    cups_dest_t* Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, Queue.toLocal8Bit().constData(), nullptr);
    if (!Dest)
        return {};
    // The text is copied before the destination that owns it is freed. An attribute that is not
    // there comes as a null pointer and becomes an empty text.
    const QString Value = QString::fromLocal8Bit(cupsGetOption(Name, Dest->num_options, Dest->options));
    cupsFreeDests(1, Dest);
    return Value;
}

} // namespace

QString RealQueueUnavailable()
{
    // A reason handed in through the environment goes before the checks below.
    if (const QString Missing = qEnvironmentVariable("CALENDAR_MISSING_SPOOLER"); !Missing.isEmpty())
        return Missing;
    if (OriginalServer.isEmpty())
        return "CUPS_SERVER is not set: run the tests through scripts/with-services.sh";
    for (const char* Tool : {"pdfinfo", "pdftotext", "pdfimages", "pdftoppm"})
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            return QString("%1 is not installed (package poppler-utils)").arg(Tool);
    return {};
}

TPrivateCupsd::TPrivateCupsd(const QStringList& Arguments)
{
    int Status = -1;
    const QString Output =
        RunTool(PRIVATE_CUPSD_SCRIPT, QStringList{"start", Dir.path() + "/cups"} + Arguments, &Status, &Errors);
    // Socket is filled only on exit status 0, and Started() rests on that alone.
    if (Status == 0)
        Socket = Output.trimmed();
}

// Stop runs in the destructor's body, before the member Dir is destroyed and takes the server's
// folder, with its pid file, away.
TPrivateCupsd::~TPrivateCupsd()
{
    Stop();
}

// Reads the pid file afresh on each call. A missing file or text that is no number gives 0, which
// TStoppedProcess takes as nothing to stop.
qint64 TPrivateCupsd::Pid() const
{
    QFile File(Dir.path() + "/cups/cupsd.pid");
    if (!File.open(QIODevice::ReadOnly))
        return 0;
    return File.readAll().trimmed().toLongLong();
}

// Socket keeps its value, so Started() still answers true afterwards.
void TPrivateCupsd::Stop()
{
    RunTool(PRIVATE_CUPSD_SCRIPT, {"stop", Dir.path() + "/cups"});
}

TCupsServerGuard::TCupsServerGuard(const QString& Server, const QString& ForPrograms)
    : Before(qgetenv("CUPS_SERVER")), WasSet(qEnvironmentVariableIsSet("CUPS_SERVER"))
{
    // Child programs take the server from the environment, while the CUPS library in this process
    // takes it from cupsSetServer; hence two settings that may differ. CUPS keeps its setting for
    // each thread, so a guard should begin and end on the same one.
    qputenv("CUPS_SERVER", (ForPrograms.isEmpty() ? Server : ForPrograms).toLocal8Bit());
    cupsSetServer(Server.toLocal8Bit().constData());
}

TCupsServerGuard::~TCupsServerGuard()
{
    // qgetenv gives an empty value both for an unset variable and for an empty one; WasSet tells
    // them apart. Passing null to cupsSetServer returns the library to its default choice.
    if (WasSet)
        qputenv("CUPS_SERVER", Before);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(WasSet ? Before.constData() : nullptr);
}

// Only the pointer to the name is kept, so the name must outlive the guard, as a string literal
// does.
TEnvironmentGuard::TEnvironmentGuard(const char* VariableName, const QByteArray& Value)
    : Name(VariableName), Before(qgetenv(VariableName)), WasSet(qEnvironmentVariableIsSet(VariableName))
{
    // Null and empty differ: QByteArray() removes the variable, while QByteArray("") sets it to an
    // empty text.
    if (Value.isNull())
        qunsetenv(Name);
    else
        qputenv(Name, Value);
}

TEnvironmentGuard::~TEnvironmentGuard()
{
    if (WasSet)
        qputenv(Name, Before);
    else
        qunsetenv(Name);
}

// The check for a positive id matters, since kill with 0 would stop this test's own process group,
// and negative ids address groups too. Done stays false when no signal was sent, and the
// destructor then sends none.
TStoppedProcess::TStoppedProcess(qint64 Process)
    : Pid(Process), Done(Process > 0 && ::kill(static_cast<pid_t>(Process), SIGSTOP) == 0)
{
}

TStoppedProcess::~TStoppedProcess()
{
    if (Done)
        ::kill(static_cast<pid_t>(Pid), SIGCONT);
}

int RunCupsTool(const QString& Program, const QStringList& Arguments, QString* Output)
{
    int Status = 0;
    const QString Text = RunTool(Program, Arguments, &Status);
    if (Output)
        *Output = Text;
    return Status;
}

QString AddQueue(const QString& Name, const QStringList& Options)
{
    int Status = 0;
    QString Errors;
    // cupsServer() names the current server, so a queue added under a TCupsServerGuard lands on
    // the guard's server. The script prints the capture folder; success without a folder counts as
    // failure below.
    const QString Folder =
        RunTool(PRIVATE_CUPSD_SCRIPT, QStringList{"add-queue", QString::fromLocal8Bit(cupsServer()), Name} + Options,
                &Status, &Errors)
            .trimmed();
    if (Status != 0 || Folder.isEmpty()) {
        qWarning().noquote() << "could not add the queue" << Name << ":" << Errors;
        return {};
    }
    return Folder;
}

QString CaptureFolder(const QString& Queue)
{
    const QString Uri = QueueAttribute(Queue, "device-uri");
    if (!Uri.startsWith("capture:"))
        return {};
    QString Folder = Uri.mid(int(qstrlen("capture:")));
    // "capture:///folder" names the same folder as "capture:/folder", as the backend reads it.
    if (Folder.startsWith("//"))
        Folder.remove(0, 2);
    return Folder;
}

QStringList CapturedFiles(const QString& Queue)
{
    const QString Folder = CaptureFolder(Queue);
    if (Folder.isEmpty())
        return {};
    QList<std::pair<int, QString>> Files;
    // The anchors leave out files with anything before or after the number.
    const QRegularExpression Name("^job-(\\d+)$");
    for (const QString& Entry : QDir(Folder).entryList(QDir::Files)) {
        const auto Match = Name.match(Entry);
        if (Match.hasMatch())
            Files.append({Match.captured(1).toInt(), QDir(Folder).filePath(Entry)});
    }
    // Pairs compare by their number first, so job-9 comes before job-10, which sorting by name
    // would reverse.
    std::sort(Files.begin(), Files.end());
    QStringList Paths;
    for (const auto& File : Files)
        Paths.append(File.second);
    return Paths;
}

QList<int> JobIds(const QString& Queue)
{
    QList<int> Ids;
    for (const TJob& Job : Jobs(Queue, CUPS_WHICHJOBS_ALL))
        Ids.append(Job.Id);
    std::sort(Ids.begin(), Ids.end());
    return Ids;
}

// With Before 3 and 4 and now 3, 4 and 5, the answer is 5. All queues are looked at, so a job that
// reached another queue meanwhile counts too and makes the result 0.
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

// Both questions are needed, since an idle printer may still hold a held job. A queue that cannot
// be read has an empty state and so counts as not idle.
bool QueueIdle(const QString& Queue)
{
    // printer-state 3 is idle (4 processing, 5 stopped).
    return QueueAttribute(Queue, "printer-state") == "3" && Jobs(Queue, CUPS_WHICHJOBS_ACTIVE).isEmpty();
}

QString WaitForCapturedJob(int Id, int TimeoutMs)
{
    QElapsedTimer Clock;
    Clock.start();
    // Keeps the job as last seen, for its queue and for the warnings, even if a later list lacks
    // it. The loop looks at least once, whatever the timeout.
    TJob Last;
    do {
        for (const TJob& Job : Jobs({}, CUPS_WHICHJOBS_ALL))
            if (Job.Id == Id)
                Last = Job;
        if (Last.Id == Id && Last.State == IPP_JSTATE_COMPLETED) {
            // The backend has ended when the job completes, and it names the file only once it is whole.
            const QString File = QDir(CaptureFolder(Last.Queue)).filePath(QString("job-%1").arg(Id));
            if (QFileInfo(File).isFile())
                return File;
            qWarning().noquote() << "job" << Id << "completed but left no file" << File;
            return {};
        }
        // Completed is the highest job state, so it had to be dealt with above; what is left
        // beyond processing is stopped, canceled or aborted.
        if (Last.Id == Id && Last.State > IPP_JSTATE_PROCESSING) {
            qWarning() << "job" << Id << "ended in state" << int(Last.State);
            return {};
        }
        // The window's events go on meanwhile: the print helper's last word comes in while the job prints.
        QTest::qWait(20);
    } while (Clock.elapsed() < TimeoutMs);
    qWarning() << "job" << Id << "did not complete within" << TimeoutMs << "ms; its state:" << int(Last.State);
    return {};
}

int PdfPageCount(const QString& Pdf)
{
    const QString Info = RunTool("pdfinfo", {Pdf});
    // The multiline option lets the anchor match at the start of each line, since "Pages:" is not
    // the first one.
    const auto Match = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(Info);
    return Match.hasMatch() ? Match.captured(1).toInt() : -1;
}

QSizeF PdfPageSize(const QString& Pdf)
{
    const QString Info = RunTool("pdfinfo", {Pdf});
    const auto Match =
        QRegularExpression("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts", QRegularExpression::MultilineOption).match(Info);
    return Match.hasMatch() ? QSizeF(Match.captured(1).toDouble(), Match.captured(2).toDouble()) : QSizeF();
}

// A listing of five lines that are not blank means three images.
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
    // The groups hold yMin, yMax and the text, in that order; the x values are matched but not
    // kept.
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
    // With -singlefile pdftoppm writes the first page only and adds no page number, so the file is
    // exactly the stem with ".png". The image is loaded before Dir removes the folder, and is null
    // when no file was made.
    RunTool("pdftoppm", {"-png", "-singlefile", "-r", QString::number(Dpi), Pdf, Stem});
    return QImage(Stem + ".png");
}

void TPrintTestPlatform::ErrorBox(const std::string&, const std::string& Text)
{
    ErrorBoxes << QString::fromStdString(Text);
}

void TPrintTestPlatform::Notice(const std::string&, const std::string& Text)
{
    Notices << QString::fromStdString(Text);
}

std::string TPrintTestPlatform::CurrentDirectory()
{
    return Directory.empty() ? TQtPlatform::CurrentDirectory() : Directory;
}

QWidget* TPrintTestPlatform::DialogParent() const
{
    return Form1;
}
