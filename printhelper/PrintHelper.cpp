#include "printhelper/PrintHelper.h"

#include "calendar/Calendar.h"
#include "drawing/PrintPage.h"
#include "platform/Errors.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtPrinterSetupDialog.h"

#include <cstdlib>
#include <unistd.h>

TPrintHelper::TPrintHelper(int HelperSocket)
    : Socket(HelperSocket), Notifier(HelperSocket, QSocketNotifier::Read),
      Printer([this](THandOverStep Step, const std::string& JobName, int JobId) {
          switch (Step) {
          case THandOverStep::Piece:
              Say(TChannelMessage::Alive);
              break;
          case THandOverStep::Sent:
              Say(TChannelMessage::Sent, Fields(QString::fromStdString(JobName)));
              break;
          case THandOverStep::Held:
              Say(TChannelMessage::Held, Fields(qint32(JobId)));
              break;
          case THandOverStep::Released:
              Say(TChannelMessage::Released);
              break;
          }
      })
{
    connect(&Notifier, &QSocketNotifier::activated, this, &TPrintHelper::Read);
    connect(&Heartbeat, &QTimer::timeout, this, [this] { Say(TChannelMessage::Alive); });
    Heartbeat.setInterval(HeartbeatMs);
    Say(TChannelMessage::Server, Fields(QString::fromStdString(Printer.Server().Shown)));
}

void TPrintHelper::Read()
{
    TChannelMessage Kind{};
    QByteArray Bytes;
    int Fd = -1;
    const TReceived Got = ReceiveMessage(Socket, Kind, Bytes, Fd, false);
    if (Got == TReceived::Nothing)
        return;
    // The program is gone: nothing is left to do, and nothing is printed for it.
    if (Got == TReceived::Ended)
        std::_Exit(0);
    QDataStream In(Bytes);
    // One command at a time: a message that comes while one runs (the dialog's loop takes events) waits.
    // Only a command's silence means anything to the program, so the heartbeat runs while one does.
    Notifier.setEnabled(false);
    Heartbeat.start();
    if (Kind == TChannelMessage::Print) {
        TPrintRequest Request;
        In >> Request;
        Print(Request, PictureFrom(Request, Fd));
    } else {
        if (Fd >= 0)
            ::close(Fd);
        if (Kind == TChannelMessage::Withdraw) {
            QList<TLostJobFields> Jobs;
            In >> Jobs;
            Withdraw(Jobs);
            Say(TChannelMessage::Done, Fields(quint8(0), QString()));
        }
    }
    Heartbeat.stop();
    Notifier.setEnabled(true);
}

void TPrintHelper::Print(const TPrintRequest& Request, const QImage& Pixels)
{
    TPrinterCause Cause{};
    QString Failure;
    try {
        Withdraw(Request.Lost);
        if (Printer.Chosen().empty() && !Request.Printer.isEmpty())
            Printer.Choose(Request.Printer.toStdString());
        // The server is asked first, on a connection of the helper's own: a printer that is gone or a
        // server that does not run is named at once, before the dialog.
        Say(TChannelMessage::Printer,
            Fields(QString::fromStdString(AskForPrinter(Printer.Server(), Printer.Chosen()))));
        TQtPrinterSetupDialog Dialog(Printer, {Request.Window, Request.Frame}, [this](bool Open) {
            Say(Open ? TChannelMessage::DialogShown : TChannelMessage::DialogClosed);
        });
        // Confirmed or cancelled, the page is printed on the printer the object holds now.
        Dialog.Execute();
        Say(TChannelMessage::Printer, Fields(QString::fromStdString(Printer.Chosen())));

        THolidayList Holidays;
        for (const QString& Entry : Request.Holidays)
            if (Holidays.Count < HolidayCapacity)
                Holidays.Entries[++Holidays.Count] = Entry.toStdString();
        const TCalendar Calendar = MakeCalendar(Request.Year, Holidays, static_cast<TPaperSize>(Request.Paper));
        PrintCalendarPage(Calendar, Request.PictureFile.toStdString(), Printer, TQtPicture(Pixels));
    } catch (const TPrinterError& Error) {
        Cause = Error.Cause();
        Failure = QString::fromStdString(Error.what());
        if (Cause == TPrinterCause::NoSuchPrinter)
            Printer.Forget();
    } catch (const TCalendarError& Error) {
        Cause = TPrinterCause::Picture;
        Failure = QString::fromStdString(Error.what());
    }
    Say(TChannelMessage::Done, Fields(quint8(Cause), Failure));
}

void TPrintHelper::Withdraw(const QList<TLostJobFields>& Jobs)
{
    for (const TLostJobFields& Job : Jobs)
        if (::Withdraw(Printer.Server(), {Job.Printer.toStdString(), Job.Name.toStdString(), Job.JobId}))
            Say(TChannelMessage::Withdrawn, Fields(Job.Name));
}

void TPrintHelper::Say(TChannelMessage Kind, const QByteArray& MessageFields)
{
    if (!SendMessage(Socket, Kind, MessageFields, -1, true))
        std::_Exit(0);
}
