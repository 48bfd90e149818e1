/*
 * Checks the exact wording of the printer errors that concern handing a job over and finishing a
 * page. Each row of one table builds an error through a named TPrinterError function and pairs it
 * with the text that what() must return.
 */
#include "platform/Errors.h"
#include "tests/support/CalendarTest.h"

#include <gtest/gtest.h>

#include <string>

class PrinterErrorsTest : public TCalendarTest
{
};

// The hand-over failures name the printer, and the print server only when it is not the local one.
TEST_F(PrinterErrorsTest, NameThePrinterAndARemoteServer)
{
    // The second argument is the server, and an empty one selects the wording without it. A port
    // stays part of the quoted name, as in "print.example:631". For PageNotFinished the argument
    // is the reason, and an empty one also drops the colon.
    const struct
    {
        TPrinterError Error;
        const char* Text;
    } Cases[] = {
        {TPrinterError::NoAnswer("Office", ""), "The printer \"Office\" did not answer."},
        {TPrinterError::NoAnswer("Office", "print.example:631"),
         "The printer \"Office\" on \"print.example:631\" did not answer."},
        {TPrinterError::NoSuchPrinter("Office", ""), "The printer \"Office\" no longer exists."},
        {TPrinterError::NoSuchPrinter("Office", "print.example"),
         "The printer \"Office\" no longer exists on \"print.example\"."},
        {TPrinterError::ServerNotRunning("Office", ""), "The print server of the printer \"Office\" is not running."},
        {TPrinterError::ServerNotRunning("Office", "print.example"),
         "The print server \"print.example\" of the printer \"Office\" cannot be reached."},
        {TPrinterError::ServerWentAway("Office", ""),
         "The print server of the printer \"Office\" went away during the job."},
        {TPrinterError::ServerWentAway("Office", "print.example"),
         "The print server \"print.example\" of the printer \"Office\" went away during the job."},
        // Before the server has named a printer (a new program's first Print).
        {TPrinterError::NoAnswer("", ""), "The print server did not answer."},
        {TPrinterError::NoAnswer("", "print.example:6310"), "The print server \"print.example:6310\" did not answer."},
        {TPrinterError::ServerNotRunning("", ""), "There is no default printer currently selected"},
        {TPrinterError::ServerNotRunning("", "print.example"), "The print server \"print.example\" cannot be reached."},
        {TPrinterError::PageNotFinished("No space left on device"),
         "The page could not be finished: No space left on device"},
        {TPrinterError::PageNotFinished(""), "The page could not be finished"},
    };
    for (const auto& Case : Cases) {
        // The rows have no names, so the expected text identifies the failing one.
        SCOPED_TRACE(Case.Text);
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(Case.Error.what()), Case.Text);
    }
}
