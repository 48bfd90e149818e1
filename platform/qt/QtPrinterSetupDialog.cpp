#include "platform/qt/QtPrinterSetupDialog.h"

#include "platform/Errors.h"
#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtServerProbe.h"
#include "platform/qt/QtSpoolerMessages.h"
#include "platform/qt/QtSpoolerSilence.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cups/cups.h>

#include <memory>
#include <string>

namespace {

// A fresh printer with the settings of Current: the dialog edits it, and only a confirmed choice
// replaces the printer object's, so cancelling needs nothing restored.
std::unique_ptr<QPrinter> CopyOf(const QPrinter& Current)
{
    auto Copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Copy->setPrinterName(Current.printerName());
    Copy->setPageLayout(Current.pageLayout());
    Copy->setCopyCount(Current.copyCount());
    Copy->setCollateCopies(Current.collateCopies());
    Copy->setDuplex(Current.duplex());
    Copy->setColorMode(Current.colorMode());
    Copy->setPaperSource(Current.paperSource());
    return Copy;
}

// Qt's print dialog, whose confirmation asks the server about the chosen printer on this thread's
// default connection; that wait is bounded like a job's, so a server that stopped answering cannot hold
// the window for longer.
class TBoundedPrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        BoundDefaultConnection();
        QPrintDialog::accept();
    }
};

// Set while Execute waits for the print server's answer, the window's events running.
class TAsking
{
public:
    explicit TAsking(bool& Flag) : Set(Flag) { Set = true; }
    ~TAsking() { Set = false; }
    TAsking(const TAsking&) = delete;
    TAsking& operator=(const TAsking&) = delete;

private:
    bool& Set;
};

// The print server as messages name it.
std::string Server()
{
    return ServerForMessages(cupsServer(), ippPort());
}

} // namespace

TQtPrinterSetupDialog::TQtPrinterSetupDialog(TQtPrinter& Printer, QWidget* ParentWidget)
    : Target(Printer), Parent(ParentWidget)
{
}

bool TQtPrinterSetupDialog::Execute()
{
    // Qt asks the server on this thread from here on, where a silent server would hold the window: the
    // server is asked first off it, the window live meanwhile, and only a server that answered is asked
    // again here, each wait bounded.
    // A Print pressed again while the server is asked for the last one waits for that one.
    if (Asking)
        throw TPrinterError::PrintingInProgress();
    const std::string Before = Target.Chosen();
    std::string Named = Before;
    {
        const TAsking Flag(Asking);
        TQtServerProbe Probe(Before);
        if (!Probe.Wait())
            return false; // the program is ending
        const std::string Error = Probe.Error();
        if (!Error.empty()) {
            if (Probe.PrinterGone())
                Target.Forget();
            throw TPrinterError::FromSystem(Error);
        }
        if (Named.empty())
            Named = Probe.Printer();
    }

    BoundDefaultConnection();
    DefaultConnectionGaveUp();
    // A question the server left unanswered leaves the choice unsettled: it is not taken, and no job is
    // started on a server that does not answer. The message names the printer the user chose, else the
    // one chosen before.
    const auto GaveUp = [&](const QPrinter* Chosen) {
        const std::string Name =
            Chosen && !Chosen->printerName().isEmpty() ? Chosen->printerName().toStdString() : Named;
        return TPrinterError::NoAnswer(Name, Server());
    };
    Target.Select();
    auto Chosen = CopyOf(Target.Qt());
    if (DefaultConnectionGaveUp())
        throw GaveUp(nullptr);

    bool Confirmed = false;
    BoundDefaultConnection();
    {
        TBoundedPrintDialog Dialog(Chosen.get(), Parent);
        Dialog.setObjectName("PrinterSetupDialog1");
        Dialog.setWindowTitle(QPrintDialog::tr("Print Setup"));
        // Printer, paper and orientation only: what is printed is always the one page, and it goes to
        // the printer, never to a file.
        Dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        // The page prints whichever button is pressed, so the confirming button must not read "Print".
        for (auto* Buttons : Dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* Ok = Buttons->button(QDialogButtonBox::Ok))
                Ok->setText(QDialogButtonBox::tr("OK"));
            if (QPushButton* Cancel = Buttons->button(QDialogButtonBox::Cancel))
                Cancel->setText(QDialogButtonBox::tr("Cancel"));
        }
        if (DefaultConnectionGaveUp())
            throw GaveUp(nullptr);
        Confirmed = Dialog.exec() == QDialog::Accepted;
    }
    if (DefaultConnectionGaveUp())
        throw GaveUp(Confirmed ? Chosen.get() : nullptr);
    if (Confirmed)
        Target.Adopt(std::move(Chosen));
    return Confirmed;
}
