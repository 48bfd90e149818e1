#include "platform/qt/QtPrintSupport.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPluginLoader>
#include <QString>

// The build sets CALENDAR_PRINT_MODULE_NAME, the plugin's file name, and CALENDAR_PRINT_MODULE_DIR, its
// installed folder relative to the program's.

std::vector<std::string> PrintPluginCandidates(const std::string& ProgramDir)
{
    const std::string Name = CALENDAR_PRINT_MODULE_NAME;
    const QString Installed = QString::fromStdString(ProgramDir + "/" + CALENDAR_PRINT_MODULE_DIR + "/" + Name);
    return {ProgramDir + "/" + Name, QDir::cleanPath(Installed).toStdString()};
}

namespace {

TQtPrintSupport& Load(const std::string& Path)
{
    QPluginLoader Loader(QString::fromStdString(Path));
    // Every symbol the plugin needs is bound now, so a mismatch fails here, with the loader's reason,
    // rather than in the middle of a job.
    Loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    QObject* Instance = Loader.instance();
    if (!Instance)
        throw TPrinterError::SupportNotLoaded(Loader.errorString().toStdString());
    auto* Support = qobject_cast<TQtPrintSupport*>(Instance);
    if (!Support) {
        // Unloaded again, so that a file put in its place is read anew.
        Loader.unload();
        throw TPrinterError::SupportNotLoaded(Path + " is from another version of the program");
    }
    // The plugin stays loaded, and its instance alive, for the rest of the program: the loader's
    // destructor unloads nothing.
    return *Support;
}

} // namespace

TQtPrintSupport& LoadedPrintSupport()
{
    static TQtPrintSupport* Loaded = nullptr;
    if (Loaded)
        return *Loaded;
    const std::vector<std::string> Candidates =
        PrintPluginCandidates(QCoreApplication::applicationDirPath().toStdString());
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
