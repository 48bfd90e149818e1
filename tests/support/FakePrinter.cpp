/*
 * Job calls change Open and then pass through Record, which logs them in Jobs and on Page.
 */
#include "tests/support/FakePrinter.h"

#include "platform/Errors.h"

void TFakePrinter::Record(const char* Call)
{
    Jobs.emplace_back(Call);
    Page.RecordJob(Call);
}

void TFakePrinter::BeginDoc()
{
    if (Open)
        throw TPrinterError::PrintingInProgress();
    Open = true;
    Record("BeginDoc");
}

void TFakePrinter::EndDoc()
{
    // Closed and recorded before any throw, so a refused job does not block the next BeginDoc.
    Open = false;
    Record("EndDoc");
    if (!SpoolerAnswer.empty())
        throw TPrinterError::FromSystem(SpoolerAnswer);
}

void TFakePrinter::Abort()
{
    Open = false;
    Record("Abort");
}
