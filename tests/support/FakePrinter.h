#pragma once
// A printer for tests: its page is a recording canvas, its job calls are recorded in order, and a
// refusal of the spooler can be scripted.

#include "platform/Printer.h"
#include "tests/support/RecordingCanvas.h"

#include <string>
#include <vector>

class TFakePrinter : public TPrinter
{
public:
    // The page's resolution in dots per inch.
    explicit TFakePrinter(int PixelsPerInch = 600) : Page(PixelsPerInch) {}

    int PageWidth() override { return Width; }
    int PageHeight() override { return Height; }
    // Throws TPrinterError::PrintingInProgress while a job is open (recording nothing).
    void BeginDoc() override;
    // Ends the job; then throws TPrinterError::FromSystem(SpoolerAnswer) when one is scripted.
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return Open; }
    TCanvas& Canvas() override { return Page; }

    // The printable area in device pixels.
    int Width = 4760;
    int Height = 6814;
    bool Open = false;
    // What the spooler answers to the next jobs: empty accepts them.
    std::string SpoolerAnswer;
    // "BeginDoc", "EndDoc" and "Abort", in the order called. Each is also recorded on the page
    // (TCanvasOp::Job), in its order among the drawing.
    std::vector<std::string> Jobs;
    TRecordingCanvas Page;

private:
    void Record(const char* Call);
};
