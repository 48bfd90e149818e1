/*
 * Each run takes the oldest queued answer. A run beyond the script records a failure without
 * throwing and returns as cancelled, so the code under test carries on.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

void TScriptedOpenDialog::ConfirmWith(std::string Path)
{
    Answers.emplace_back(std::move(Path));
}

void TScriptedOpenDialog::Cancel()
{
    Answers.emplace_back(std::nullopt);
}

bool TScriptedOpenDialog::Execute()
{
    // Recorded before an answer is applied, while FileName is still the offered name.
    Runs.push_back({Filter, InitialDir, Title, FileName});
    if (Answers.empty()) {
        ADD_FAILURE() << "unexpected run of the file dialog titled \"" << Title << "\"";
        return false;
    }
    std::optional<std::string> Answer = std::move(Answers.front());
    Answers.pop_front();
    // A cancel leaves FileName as it was.
    if (!Answer)
        return false;
    FileName = std::move(*Answer);
    return true;
}

bool TScriptedPrinterSetupDialog::Execute()
{
    ++Runs;
    if (Answers.empty()) {
        ADD_FAILURE() << "unexpected run of the printer set-up dialog";
        return false;
    }
    const bool Confirm = Answers.front();
    Answers.pop_front();
    return Confirm;
}
