#pragma once
// Handing a finished page to the spooler without holding up the window: the page, already drawn into a
// PDF file, goes to the queue in one Print-Job request (QtPrintJobRequest.h) on a thread of its own, over
// a connection of its own, and the outcome comes back to the window's thread by a signal.

#include "platform/qt/QtDestinationCache.h"
#include "platform/qt/QtJobCancellation.h"
#include "platform/qt/QtPageFile.h"
#include "platform/qt/QtSpoolerConnection.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// For tests: runs on the submitting thread before each step of a hand-over, with the step's name:
// "create" (the request that makes the job is about to go) and "document" (the request's head has gone,
// the file that follows in it is about to go; the job exists once the server has all of it). Each job
// carries its own copy, so a test that changes it never races a running job.
using TSubmissionStepHook = std::function<void(const std::string& Step)>;

// Everything the thread needs, taken on the window's thread when the page is finished.
struct TQtJob
{
    TSpoolerAddress Address;
    std::string Printer; // the queue's name, "/instance" included when one was chosen
    std::string Title;   // the job's name, sent as it is (Qt's engine sends the document name, mostly empty)
    std::vector<std::pair<std::string, std::string>> Options;
    std::string DocumentName;                   // the page's name as the spooler is told it
    TUniqueFd Page;                             // the finished PDF, open for reading from its start
    std::string File;                           // its name on disk, removed once the job ends; empty for none
    std::shared_ptr<TQtDestinationCache> Cache; // may be empty
    TSubmissionStepHook StepHook;               // empty in the program
};

// One hand-over, on a thread of its own: the worker object, made on the window's thread and reporting
// to it by the signal Finished.
class TQtJobSubmission : public QObject
{
    Q_OBJECT

public:
    // Takes Job; nothing runs before Start.
    explicit TQtJobSubmission(TQtJob Job);
    // Sets the stop flag and joins the thread. A hand-over still under way is finished while the server
    // keeps answering; at the first pause in its answers it is given up and the job cancelled (one
    // attempt, of a second at most, when the server is silent); a cancellation still waiting for the
    // server is abandoned. Where something of the job may stay queued, NotWithdrawnNotice
    // (QtSpoolerMessages.h) goes to standard error.
    ~TQtJobSubmission() override;
    TQtJobSubmission(const TQtJobSubmission&) = delete;
    TQtJobSubmission& operator=(const TQtJobSubmission&) = delete;

    // Starts handing Job.Page to Job.Printer; connect to Finished first. Once only.
    void Start();
    // True once the thread has nothing left to do (Finished has been emitted and any cancellation is
    // over).
    bool Done() const;

signals:
    // Emitted once, on the submission's thread (a receiver on another thread gets it queued): Error is
    // empty when the spooler holds the whole page, else the message naming what failed (a TPrinterError
    // text). After a failure the thread goes on cancelling the job (cupsCancelDestJob); where the server
    // does not answer, it keeps trying until the server does or until this object ends, so that nothing of
    // the job stays queued.
    void Finished(const QString& Error);

private:
    struct TOwnDest;
    void Run();
    std::string Submit(TOwnDest& Dest);
    std::string Failed(http_t* Http);

    // The thread's alone from Start until it is joined; the window's thread touches none of it
    // meanwhile but through Stop and Over.
    TQtJob Job;
    TSilence Silence;
    std::string Queue;    // the queue without the instance
    std::string Instance; // empty for none
    std::string Server;   // as messages show it
    TLeftover Left;

    // The one stop flag: set by the destructor; the hand-over's waits, and the cancellation's after its
    // first attempt, give up at the next pause once it is set (QtJobCancellation.h).
    std::atomic<bool> Stop{false};
    std::atomic<bool> Over{false};
    // Started by Start and joined by the destructor, before any of the members above ends.
    std::thread Worker;
};
