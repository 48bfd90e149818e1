#include "platform/qt/QtPrinterSetupDialog.h"

#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cassert>
#include <memory>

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

} // namespace

TQtPrinterSetupDialog::TQtPrinterSetupDialog(QWidget* ParentWidget) : Parent(ParentWidget) {}

bool TQtPrinterSetupDialog::Execute()
{
    TPrinter& Target = Printer();
    SelectQtPrinter(Target);
    QPrinter* Current = QtPrinterOf(Target);
    assert(Current && "the set-up dialog serves the Qt printer object");

    auto Chosen = CopyOf(*Current);
    bool Confirmed = false;
    {
        QPrintDialog Dialog(Chosen.get(), Parent);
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
        Confirmed = Dialog.exec() == QDialog::Accepted;
    }
    if (Confirmed)
        AdoptQtPrinter(Target, std::move(Chosen));
    return Confirmed;
}
