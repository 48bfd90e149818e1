#include "platform/qt/QtPrinterSetupDialog.h"

#include "platform/qt/QtPrinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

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

TQtPrinterSetupDialog::TQtPrinterSetupDialog(TQtPrinter& Printer, TDialogPlacement Where,
                                             std::function<void(bool Open)> OnShown)
    : Target(Printer), Placement(Where), Shown(std::move(OnShown))
{
}

bool TQtPrinterSetupDialog::Execute()
{
    Target.Select();
    auto Chosen = CopyOf(Target.Qt());

    QPrintDialog Dialog(Chosen.get());
    Dialog.setObjectName("PrinterSetupDialog1");
    Dialog.setWindowTitle(QPrintDialog::tr("Print Setup"));
    // Printer, paper and orientation only: what is printed is always the one page, and it goes to the
    // printer, never to a file.
    Dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The page prints whichever button is pressed, so the confirming button must not read "Print".
    for (auto* Buttons : Dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* Ok = Buttons->button(QDialogButtonBox::Ok))
            Ok->setText(QDialogButtonBox::tr("OK"));
        if (QPushButton* Cancel = Buttons->button(QDialogButtonBox::Cancel))
            Cancel->setText(QDialogButtonBox::tr("Cancel"));
    }
    // The main window is another process's: the dialog names it as the window it belongs to, so that the
    // window system keeps it above that window and treats it as that window's dialog.
    std::unique_ptr<QWindow> Owner;
    if (Placement.Window != 0) {
        Dialog.winId();
        Owner.reset(QWindow::fromWinId(static_cast<WId>(Placement.Window)));
        if (Owner && Dialog.windowHandle())
            Dialog.windowHandle()->setTransientParent(Owner.get());
    }
    // Centred on the main window's frame: before the showing as near as the dialog's size is known, and
    // again once it is on screen, where Qt's dialog has laid out its last parts.
    const auto Centre = [&] {
        if (!Placement.Frame.isEmpty())
            Dialog.move(Placement.Frame.center() - QRect(QPoint(), Dialog.frameGeometry().size()).center());
    };
    Dialog.adjustSize();
    Centre();
    QTimer::singleShot(0, &Dialog, [this, &Centre] {
        Centre();
        if (Shown)
            Shown(true);
    });
    const bool Confirmed = Dialog.exec() == QDialog::Accepted;
    if (Shown)
        Shown(false);
    if (Dialog.windowHandle())
        Dialog.windowHandle()->setTransientParent(nullptr);
    if (Confirmed)
        Target.Adopt(std::move(Chosen));
    return Confirmed;
}
