/*
 * Carries messages over a socket that keeps their boundaries: each is one kind byte followed by
 * the serialized fields, with a file descriptor attached if wanted. A picture's pixels stay out of
 * the message: PictureMemoryFile writes them to a memory file, and PictureFrom maps such a file
 * back into an image, using the size and format fields of the TPrintRequest. PrintSilenceBound
 * gives a time limit that can be set from the environment.
 */
#include "platform/qt/PrintChannel.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// The largest message: a print request with twenty holidays and two paths is some kilobytes.
constexpr std::size_t MessageCapacity = 64 * 1024;
} // namespace

// The stream holds values without names, so the order and types here must match those of the
// reading operator below.
QDataStream& operator<<(QDataStream& Out, const TLostJobFields& Job)
{
    return Out << Job.Printer << Job.Name << Job.JobId;
}

QDataStream& operator>>(QDataStream& In, TLostJobFields& Job)
{
    return In >> Job.Printer >> Job.Name >> Job.JobId;
}

// A field added here must be added at the same place in the reading operator, or every later field
// is read from the wrong bytes.
QDataStream& operator<<(QDataStream& Out, const TPrintRequest& Request)
{
    return Out << Request.Year << Request.Holidays << Request.Paper << Request.PictureFile << Request.Width
               << Request.Height << Request.BytesPerLine << Request.Format << Request.Window << Request.Frame
               << Request.Printer << Request.Lost;
}

QDataStream& operator>>(QDataStream& In, TPrintRequest& Request)
{
    return In >> Request.Year >> Request.Holidays >> Request.Paper >> Request.PictureFile >> Request.Width >>
           Request.Height >> Request.BytesPerLine >> Request.Format >> Request.Window >> Request.Frame >>
           Request.Printer >> Request.Lost;
}

// PassFd stays open on this side and remains the caller's to close; the receiver gets a descriptor
// of its own.
bool SendMessage(int Socket, TChannelMessage Kind, const QByteArray& FieldBytes, int PassFd, bool Wait)
{
    QByteArray Bytes;
    Bytes.reserve(FieldBytes.size() + 1);
    // The kind byte makes even a message without fields one byte long, so the receiver can take a
    // length of 0 as the end of the channel.
    Bytes.append(static_cast<char>(Kind));
    Bytes.append(FieldBytes);
    iovec Part{Bytes.data(), static_cast<std::size_t>(Bytes.size())};
    msghdr Message{};
    Message.msg_iov = &Part;
    Message.msg_iovlen = 1;
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int))] = {};
    if (PassFd >= 0) {
        Message.msg_control = Control;
        Message.msg_controllen = sizeof Control;
        cmsghdr* Header = CMSG_FIRSTHDR(&Message);
        Header->cmsg_level = SOL_SOCKET;
        Header->cmsg_type = SCM_RIGHTS;
        Header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(Header), &PassFd, sizeof(int));
    }
    for (;;) {
        // With MSG_NOSIGNAL a closed other side gives false instead of a SIGPIPE that would end
        // the process. Without Wait, a full socket gives false too.
        if (::sendmsg(Socket, &Message, MSG_NOSIGNAL | (Wait ? 0 : MSG_DONTWAIT)) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

TReceived ReceiveMessage(int Socket, TChannelMessage& Kind, QByteArray& FieldBytes, int& PassedFd, bool Wait)
{
    // Set before anything can fail, so the caller finds -1 whenever no descriptor came.
    PassedFd = -1;
    QByteArray Bytes(MessageCapacity, '\0');
    iovec Part{Bytes.data(), static_cast<std::size_t>(Bytes.size())};
    msghdr Message{};
    Message.msg_iov = &Part;
    Message.msg_iovlen = 1;
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int))] = {};
    Message.msg_control = Control;
    Message.msg_controllen = sizeof Control;
    ssize_t Got = -1;
    do
        Got = ::recvmsg(Socket, &Message, MSG_CMSG_CLOEXEC | (Wait ? 0 : MSG_DONTWAIT));
    while (Got < 0 && errno == EINTR);
    // An empty queue is not the end: a caller that does not wait can ask again later.
    if (Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return TReceived::Nothing;
    for (cmsghdr* Header = CMSG_FIRSTHDR(&Message); Got >= 0 && Header; Header = CMSG_NXTHDR(&Message, Header))
        if (Header->cmsg_level == SOL_SOCKET && Header->cmsg_type == SCM_RIGHTS)
            std::memcpy(&PassedFd, CMSG_DATA(Header), sizeof(int));
    // A message cut short (longer than any the two sides send, or its file with no room) is no message:
    // the channel is taken as broken.
    if (Got > 0 && (Message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
        // The descriptor already belongs to this process and would leak if the message were just
        // dropped.
        if (PassedFd >= 0)
            ::close(PassedFd);
        PassedFd = -1;
        Got = 0;
    }
    // 0 means the other side has closed, or a message cut short above; a negative value is any
    // other receive error.
    if (Got <= 0)
        return TReceived::Ended;
    Kind = static_cast<TChannelMessage>(Bytes[0]);
    // With Got 5, byte 0 is the kind and the 4 bytes after it are the fields.
    FieldBytes = Bytes.mid(1, Got - 1);
    return TReceived::Message;
}

// Returns a descriptor the caller must close, or -1. Its position is left at the end of the
// pixels, which does not matter to PictureFrom, as it maps from offset 0.
int PictureMemoryFile(const QImage& Picture)
{
    const int Fd = ::memfd_create("calendar-picture", MFD_CLOEXEC);
    if (Fd < 0)
        return -1;
    const auto* Bits = reinterpret_cast<const char*>(Picture.constBits());
    auto Left = static_cast<std::size_t>(Picture.sizeInBytes());
    while (Left > 0) {
        // One write may take only part of the pixels, so the pointer and the count move on by what
        // was written.
        const ssize_t Written = ::write(Fd, Bits, Left);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0) {
            ::close(Fd);
            return -1;
        }
        Bits += Written;
        Left -= static_cast<std::size_t>(Written);
    }
    return Fd;
}

// Takes over Fd and closes it whether or not the mapping succeeds; a mapping outlives its
// descriptor. A failure gives a null image.
QImage PictureFrom(const TPrintRequest& Request, int Fd)
{
    if (Fd < 0)
        return {};
    // 800 bytes per line and 100 lines make 80000 bytes. A size of 0 cannot be mapped and is
    // treated as a failed mapping.
    const auto Size = static_cast<std::size_t>(Request.BytesPerLine) * static_cast<std::size_t>(Request.Height);
    void* Mapped = Size > 0 ? ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0) : MAP_FAILED;
    ::close(Fd);
    if (Mapped == MAP_FAILED)
        return {};
    // munmap needs the length as well as the start, but the image's clean-up function receives a
    // single pointer, so both go into one heap object.
    struct TMapping
    {
        void* Start;
        std::size_t Size;
    };
    // The image reads the pixels where they lie, and unmaps them when its last copy goes.
    auto* Mapping = new TMapping{Mapped, Size};
    // Given const pixels, QImage copies them before a change, so the read-only mapping is never
    // written to.
    return QImage(
        static_cast<const uchar*>(Mapped), Request.Width, Request.Height, Request.BytesPerLine,
        static_cast<QImage::Format>(Request.Format),
        [](void* Data) {
            auto* Own = static_cast<TMapping*>(Data);
            ::munmap(Own->Start, Own->Size);
            delete Own;
        },
        Mapping);
}

std::chrono::milliseconds PrintSilenceBound()
{
    // Worked out on the first call and kept, so a later change of the variable has no effect.
    static const std::chrono::milliseconds Bound = [] {
        const char* Set = std::getenv("CALENDAR_PRINT_SILENCE_MS");
        const long Value = Set ? std::strtol(Set, nullptr, 10) : 0;
        // A value of 500 gives 500 ms; unset, zero, negative or non-numeric text gives 30000 ms.
        return std::chrono::milliseconds(Value > 0 ? Value : 30000);
    }();
    return Bound;
}
