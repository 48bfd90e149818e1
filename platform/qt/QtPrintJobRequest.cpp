/*
 * Builds the IPP requests that hand a page to a CUPS queue as a held job and later let it go.
 * MakeHeldPrintJob fills a TPrintJobRequest with the queue's address, the path and the attributes,
 * but sends nothing. ReleaseJob sends its own request over the given connection once the job's id
 * is known.
 */
#include "platform/qt/QtPrintJobRequest.h"

TPrintJobRequest::~TPrintJobRequest()
{
    if (Request)
        ippDelete(Request);
}

void MakeHeldPrintJob(TPrintJobRequest& Made, const cups_dest_t& Dest, const std::string& Title,
                      const std::string& DocumentName, const std::vector<std::pair<std::string, std::string>>& Options)
{
    const char* Uri = cupsGetOption("printer-uri-supported", Dest.num_options, Dest.options);
    char Assembled[HTTP_MAX_URI];
    if (!Uri) {
        httpAssembleURIf(HTTP_URI_CODING_ALL, Assembled, sizeof Assembled, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", Dest.name);
        Uri = Assembled;
    }
    Made.Uri = Uri;
    char Scheme[32], User[256], Host[HTTP_MAX_HOST], Resource[HTTP_MAX_URI];
    int Port = 0;
    // Errors are negative and warnings positive, so a URI that parses with a warning still gives
    // its path.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, Uri, Scheme, sizeof Scheme, User, sizeof User, Host, sizeof Host, &Port,
                        Resource, sizeof Resource) >= HTTP_URI_STATUS_OK)
        Made.Resource = Resource;
    else
        Made.Resource = std::string("/printers/") + Dest.name;

    ipp_t* Request = ippNewRequest(IPP_OP_PRINT_JOB);
    // Made must come in without a request, since the assignment frees no earlier one.
    Made.Request = Request;
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!Title.empty())
        ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, Title.c_str());
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, DocumentName.c_str());
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
    cups_option_t* Encoded = nullptr;
    int Count = 0;
    // A name given twice keeps its later value, because cupsAddOption replaces the earlier one.
    for (const auto& [Name, Value] : Options)
        Count = cupsAddOption(Name.c_str(), Value.c_str(), Count, &Encoded);
    // Each pass encodes just the options of its group; operation attributes must precede job
    // attributes in the message.
    cupsEncodeOptions2(Request, Count, Encoded, IPP_TAG_OPERATION);
    cupsEncodeOptions2(Request, Count, Encoded, IPP_TAG_JOB);
    cupsFreeOptions(Count, Encoded);
    ippAddString(Request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
}

std::string ListedJobName(const std::string& Title, const std::string& DocumentName)
{
    return Title.empty() ? DocumentName : Title;
}

bool ReleaseJob(http_t* Http, const std::string& Uri, int Id)
{
    ipp_t* Request = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri.c_str());
    ippAddInteger(Request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", Id);
    ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees Request itself, so only the answer is deleted here.
    ippDelete(cupsDoRequest(Http, Request, "/jobs/"));
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}
