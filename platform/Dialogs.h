#pragma once
// The platform dialogs the commands use, as abstractions; the platform object makes them. Qt
// implementations live in platform/qt; tests answer them with scripted ones.

#include <string>

// A file-open dialog. Filter uses the platform form: description and patterns alternating, separated
// by "|" ("Text Files (hols*.txt)|HOLS*.TXT"); patterns of one entry are separated by ";".
class TOpenDialog
{
public:
    virtual ~TOpenDialog() = default;
    std::string Filter;
    std::string InitialDir;
    std::string Title;
    // The full path of the file last chosen; offered again in the name field at the next run.
    std::string FileName;
    // Runs modally. True when the user confirmed a file (FileName then holds its full path); false on
    // cancel, leaving FileName as it was. The file need not exist.
    virtual bool Execute() = 0;
};

// The printer set-up dialog. Confirming makes the choice the printer object's; cancelling keeps it.
class TPrinterSetupDialog
{
public:
    virtual ~TPrinterSetupDialog() = default;
    virtual bool Execute() = 0;
};
