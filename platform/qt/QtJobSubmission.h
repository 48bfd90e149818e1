#pragma once
// Handing a finished page to the spooler without holding up the window: the page, already drawn into a
// PDF file, goes to the queue in one Print-Job request (QtPrintJobRequest.h) on a thread of its own, over
// a connection of its own, and the outcome comes back to the window's thread as a queued call.

#include "platform/qt/QtPageFile.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class QObject;

// What the server said of the last printer a job went to (its destination and the attributes the
// destination API needs), kept by the printer object for the next job: asking for them again costs more
// than the job itself. Only one hand-over runs at a time, and it alone uses them.
struct TQtDestinationCache;
std::shared_ptr<TQtDestinationCache> MakeDestinationCache();

// For tests: runs on the submitting thread before each step of a hand-over, with the step's name:
// "create" (the request that makes the job is about to go) and "document" (the request's head has gone,
// the file that follows in it is about to go; the job exists once the server has all of it). Each job
// carries its own copy, so a test that changes it never races a running job.
using TSubmissionStepHook = std::function<void(const std::string& Step)>;

// Everything the thread needs, taken on the window's thread when the page is finished (libcups keeps
// its server setting per thread, so the server is read there, not on the submitting thread).
struct TQtJob
{
    std::string Server;  // cupsServer(): a host name, host:port, or the path of a local socket
    int Port = 631;      // ippPort()
    int Encryption = 0;  // cupsEncryption(), an http_encryption_t
    std::string Printer; // the queue's name, "/instance" included when one was chosen
    std::string Title;   // the job's name, sent as it is (Qt's engine sends the document name, mostly empty)
    std::vector<std::pair<std::string, std::string>> Options;
    std::string DocumentName;                   // the page's name as the spooler is told it
    TUniqueFd Page;                             // the finished PDF, open for reading from its start
    std::string File;                           // its name on disk, removed once the job ends; empty for none
    std::shared_ptr<TQtDestinationCache> Cache; // may be empty
    TSubmissionStepHook StepHook;               // empty in the program
};

// The name of the print server as messages show it, as the user gave it: empty for the local one (a
// local socket or this machine), else Server with ":Port" when Port is not IPP's own (631) and Server
// names none.
std::string ServerForMessages(const std::string& Server, int Port);

// The line the program writes to standard error when it ends with a job it could not withdraw: JobId is
// the job's id, or 0 when the server may have made a job whose id it never told.
std::string NotWithdrawnNotice(const std::string& Printer, const std::string& Server, int JobId);

class TQtJobSubmission
{
public:
    // Starts handing Job.File to Job.Printer. Done(Error) is later called once on Receiver's thread
    // (not at all once Receiver is gone): Error is empty when the spooler holds the whole file, else the
    // message naming what failed (a TPrinterError text). After a failure the job is cancelled
    // (cupsCancelDestJob); where the server does not answer, the thread keeps trying until it does or
    // until this object ends, so that nothing of the job stays queued.
    TQtJobSubmission(TQtJob Job, QObject* Receiver, std::function<void(const std::string& Error)> Done);
    // A hand-over still under way is finished while the server keeps answering; at the first pause in
    // its answers it is given up and the job cancelled (one attempt, of a second at most, when the
    // server is silent); a cancellation still waiting for the server is abandoned. Then the thread is
    // joined. Where something of the job may stay queued, NotWithdrawnNotice goes to standard error.
    ~TQtJobSubmission();
    TQtJobSubmission(const TQtJobSubmission&) = delete;
    TQtJobSubmission& operator=(const TQtJobSubmission&) = delete;

    // True once the thread has nothing left to do (Done has been queued and any cancellation is over).
    bool Finished() const;

private:
    struct TState;
    std::shared_ptr<TState> State;
    std::thread Worker;
};
