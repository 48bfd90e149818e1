#pragma once
// Dialogs that answer from a script, for tests. Each run is recorded; a run with no answer left is a
// test failure (a dialog came up that the test did not expect) and cancels.

#include "platform/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class TScriptedOpenDialog : public TOpenDialog
{
public:
    // What the dialog was set to when it ran, and the name it offered in its field.
    struct TRun
    {
        std::string Filter;
        std::string InitialDir;
        std::string Title;
        std::string OfferedFileName;
    };

    // The next run confirms Path (FileName becomes Path; the file need not exist).
    void ConfirmWith(std::string Path);
    // The next run is cancelled.
    void Cancel();

    bool Execute() override;

    std::vector<TRun> Runs;

private:
    std::deque<std::optional<std::string>> Answers;
};

class TScriptedPrinterSetupDialog : public TPrinterSetupDialog
{
public:
    // The answers of the next runs, in order: true confirms, false cancels.
    void Answer(bool Confirm) { Answers.push_back(Confirm); }

    bool Execute() override;

    int Runs = 0;

private:
    std::deque<bool> Answers;
};
