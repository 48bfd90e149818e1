#pragma once
// The requests of a job's hand-over. The job goes as one Print-Job request that carries the document:
// a server that stops while it reads the request, and goes on later, drops the request cut short, so a
// hand-over given up part-way leaves no job behind, not even after the program has ended. The job
// arrives held and is released once the server has told its id; a job whose whole request arrived
// while its answer did not is found held, by its name, and withdrawn.

#include <cups/cups.h>

#include <string>
#include <utility>
#include <vector>

struct TPrintJobRequest
{
    ipp_t* Request = nullptr; // owned
    std::string Uri;          // the queue's printer-uri
    std::string Resource;     // the path the request goes to
    TPrintJobRequest() = default;
    TPrintJobRequest(const TPrintJobRequest&) = delete;
    TPrintJobRequest& operator=(const TPrintJobRequest&) = delete;
    ~TPrintJobRequest();
};

// The held Print-Job request for Dest (a queue the server named), with the job named Title (the server
// names it after the document when empty), the document named DocumentName, of a type the server
// tells, and Options as name and value.
void MakeHeldPrintJob(TPrintJobRequest& Made, const cups_dest_t& Dest, const std::string& Title,
                      const std::string& DocumentName, const std::vector<std::pair<std::string, std::string>>& Options);

// The job's name as the server lists it.
std::string ListedJobName(const std::string& Title, const std::string& DocumentName);

// Releases the held job Id of the queue Uri; true when the server did.
bool ReleaseJob(http_t* Http, const std::string& Uri, int Id);
