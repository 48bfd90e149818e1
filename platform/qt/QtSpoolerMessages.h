#pragma once
// How the hand-over of a page words what went wrong with the print server: which TPrinterError text a
// failed connection or request stands for, and the notice for a job that may stay queued at the end.

#include <functional>
#include <string>

#include <cups/cups.h>

// The name of the print server as messages show it, as the user gave it: empty for the local one (a
// local socket or this machine), else Server with ":Port" when Port is not IPP's own (631) and Server
// names none.
std::string ServerForMessages(const std::string& Server, int Port);

// The message for a connection to the server of Printer (Server as messages show it) that could not be
// made: Errno is the attempt's errno, GaveUp whether its wait was given up.
std::string NotConnectedMessage(const std::string& Printer, const std::string& Server, int Errno, bool GaveUp);

// The message for a request about Printer that failed on the open connection Http: GaveUp when the
// wait for its answer was given up. Where the failure may be the connection's, Reachable() tells whether
// the server can still be reached anew (a server that is gone cannot).
std::string RequestFailedMessage(const std::string& Printer, const std::string& Server, bool GaveUp, http_t* Http,
                                 const std::function<bool()>& Reachable);

// The line the program writes to standard error when it ends with a job it could not withdraw: JobId is
// the job's id, or 0 when the server may have made a job whose id it never told.
std::string NotWithdrawnNotice(const std::string& Printer, const std::string& Server, int JobId);
