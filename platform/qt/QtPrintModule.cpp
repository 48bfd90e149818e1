#include "platform/qt/QtPrintModule.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

// The build sets CALENDAR_PRINT_MODULE_NAME, the module's file name, and CALENDAR_PRINT_MODULE_DIR, its
// installed folder relative to the program's.

std::vector<std::string> PrintModuleCandidates(const std::string& ProgramDir)
{
    const std::string Name = CALENDAR_PRINT_MODULE_NAME;
    const QString Installed = QString::fromStdString(ProgramDir + "/" + CALENDAR_PRINT_MODULE_DIR + "/" + Name);
    return {ProgramDir + "/" + Name, QDir::cleanPath(Installed).toStdString()};
}

namespace {

const TPrintSupport& Load(const std::string& Path)
{
    QLibrary Library(QString::fromStdString(Path));
    // Every symbol the module needs from the program is bound now, so a mismatch fails here, with the
    // loader's reason, rather than in the middle of a job.
    Library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!Library.load())
        throw TPrinterError::SupportNotLoaded(Library.errorString().toStdString());
    using TEntry = const TPrintSupport* (*)();
    const auto Entry = reinterpret_cast<TEntry>(Library.resolve(PrintSupportEntryName));
    if (!Entry)
        throw TPrinterError::SupportNotLoaded(Library.errorString().toStdString());
    const TPrintSupport* Support = Entry();
    if (!Support || Support->Version != PrintSupportVersion || !Support->MakePrinter || !Support->MakeSetupDialog)
        throw TPrinterError::SupportNotLoaded(Path + " is from another version of the program");
    // The library stays loaded for the rest of the program: QLibrary's destructor does not unload it.
    return *Support;
}

} // namespace

const TPrintSupport& PrintSupport()
{
    static const TPrintSupport* Loaded = nullptr;
    if (Loaded)
        return *Loaded;
    const std::vector<std::string> Candidates =
        PrintModuleCandidates(QCoreApplication::applicationDirPath().toStdString());
    for (const std::string& Candidate : Candidates) {
        if (QFileInfo::exists(QString::fromStdString(Candidate))) {
            Loaded = &Load(Candidate);
            return *Loaded;
        }
    }
    std::string Missing;
    for (const std::string& Candidate : Candidates)
        Missing += (Missing.empty() ? "" : " and ") + Candidate;
    throw TPrinterError::SupportNotLoaded(Missing + " do not exist");
}
