#pragma once
// The channel between the program and its print helper (QtPrintProcess.h): one end of a socket pair that
// keeps each message whole (SOCK_SEQPACKET), the helper's end its descriptor 3. A message is one send: its
// kind, then its fields in a QDataStream. The picture travels beside the print request as an open memory
// file, so that a page of any size is one small message.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

// The kinds of message, the first two to the helper, the others from it.
enum class TChannelMessage : std::uint8_t
{
    Print,        // TPrintRequest, the picture's memory file beside it
    Withdraw,     // QList<TLostJobFields>: withdraw those jobs, nothing else
    Alive,        // a command's event loop runs; sent every HeartbeatMs, and for each piece of a page handed over
    Server,       // QString: the print server as messages name it (empty: the local one)
    Printer,      // QString: the printer the command is about now
    DialogShown,  // the set-up dialog is on screen
    DialogClosed, // and closed again
    Sent,         // QString: the job's name; the whole page is with the server, its answer not yet
    Held,         // qint32: the server made the job of this id, held
    Released,     // the job prints: nothing is left to withdraw
    Withdrawn,    // QString: the job of that name asked to be withdrawn is gone (or was never made)
    Done,         // quint8 TPrinterCause and QString text, or an empty text: the command is over
};

// How often the helper says it is alive while a command's event loop runs.
inline constexpr int HeartbeatMs = 250;

// The longest the helper may stay silent (no heartbeat of its event loop, no piece of a page) before it is
// ended. 30 s: a server that answers at all answers a request in well under a second, a network printer
// waking from sleep takes some 10 to 20 s, and libcups itself waits 30 s for a connection; past that the
// user is better told than kept waiting. The tests shorten it through CALENDAR_PRINT_SILENCE_MS.
std::chrono::milliseconds PrintSilenceBound();

// A job whose answer was lost, as the window keeps it until it is withdrawn.
struct TLostJobFields
{
    QString Printer;
    QString Name; // empty: none
    qint32 JobId = 0;
};
QDataStream& operator<<(QDataStream& Out, const TLostJobFields& Job);
QDataStream& operator>>(QDataStream& In, TLostJobFields& Job);

// One Print command as the helper runs it.
struct TPrintRequest
{
    quint16 Year = 0;
    QStringList Holidays; // the calendar's holiday entries, in order
    quint8 Paper = 0;     // TPaperSize
    QString PictureFile;  // checked before the page
    // The picture's pixels, in the memory file beside the message.
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 BytesPerLine = 0;
    qint32 Format = 0; // QImage::Format
    // The main window: its native id (0 where another process cannot name it) and its frame on screen.
    quint64 Window = 0;
    QRect Frame;
    QString Printer;            // chosen at an earlier Print, for a helper that did not see it
    QList<TLostJobFields> Lost; // jobs to withdraw first
};
QDataStream& operator<<(QDataStream& Out, const TPrintRequest& Request);
QDataStream& operator>>(QDataStream& In, TPrintRequest& Request);

// A message's fields, as the stream writes them.
template <typename... TFields> QByteArray Fields(const TFields&... Values)
{
    QByteArray Bytes;
    QDataStream Out(&Bytes, QIODevice::WriteOnly);
    (Out << ... << Values);
    return Bytes;
}

// Sends one message on Socket, with the open file PassFd beside it when not -1. Waits for room only when
// Wait is set. False when the other end is gone (or, without Wait, has no room).
bool SendMessage(int Socket, TChannelMessage Kind, const QByteArray& Fields = {}, int PassFd = -1, bool Wait = false);

enum class TReceived
{
    Message,
    Nothing, // no message waiting (without Wait)
    Ended,   // the other end is gone
};
// Takes one message from Socket: its kind, its fields and the file passed beside it (-1 for none, else
// the caller's to close).
TReceived ReceiveMessage(int Socket, TChannelMessage& Kind, QByteArray& Fields, int& PassedFd, bool Wait);

// The image's pixels in a new memory file, for a print request's picture; -1 when none can be made.
int PictureMemoryFile(const QImage& Picture);
// The picture of Request from its memory file Fd (which this takes), or a null image.
QImage PictureFrom(const TPrintRequest& Request, int Fd);
