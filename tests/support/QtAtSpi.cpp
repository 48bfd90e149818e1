/*
 * Asks accessible objects questions over D-Bus and turns the replies into plain values. The
 * constructor gets the AT-SPI bus's address from the session bus, opens a connection to it and
 * searches the registry for this process. Questions to objects go through Ask, which sends them
 * asynchronously and runs a local event loop until the reply or the bound; the typed methods
 * unpack the reply, and Find and FindAll walk the object tree with them. One watchdog thread,
 * shared by all clients, is armed around each wait.
 */
#include "tests/support/QtAtSpi.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Serves both for the registry's own root and for the root of the application that ApplicationOf
// finds.
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// Ends the process when a question goes unanswered for well past its bound while this thread handles no
// events: the wait for the answer would otherwise never end, and neither would the test.
class TWatchdog
{
public:
    TWatchdog() : Thread([this] { Watch(); }) {}
    ~TWatchdog()
    {
        {
            // Set under the mutex, so that Watch cannot miss it between its test and its wait. The
            // inner block then frees the mutex before the join, because Watch needs it to leave
            // its wait.
            std::lock_guard Lock(Guard);
            Stopping = true;
        }
        Wake.notify_all();
        Thread.join();
    }

    // The deadline is five seconds past the question's own bound: 2000 ms gives 7000 ms. While
    // events are handled, Ask's timer ends the wait long before that. There is one slot, so a new
    // Begin replaces the question being watched.
    void Begin(const QString& Question, int BoundMs)
    {
        std::lock_guard Lock(Guard);
        Asking = Question.toStdString();
        Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs + 5000);
        Armed = true;
    }
    void End()
    {
        std::lock_guard Lock(Guard);
        Armed = false;
    }

private:
    void Watch()
    {
        std::unique_lock Lock(Guard);
        while (!Stopping) {
            // Waiting releases the mutex, which lets Begin and End in. Neither of them notifies;
            // waking every 100 ms is enough to notice a passed deadline.
            Wake.wait_for(Lock, std::chrono::milliseconds(100));
            if (Armed && std::chrono::steady_clock::now() > Deadline) {
                std::fprintf(stderr,
                             "FAIL!  : the window's thread stopped handling events while answering %s over the "
                             "AT-SPI bus: it is stuck\n",
                             Asking.c_str());
                std::fflush(stderr);
                // Not std::exit, which would destroy the static watchdog from its own thread: that
                // thread holds Guard here and cannot join itself.
                std::_Exit(1);
            }
        }
    }

    std::mutex Guard;
    std::condition_variable Wake;
    bool Stopping = false;
    bool Armed = false;
    std::string Asking;
    std::chrono::steady_clock::time_point Deadline;
    // Declared last so that it is made last: Watch uses the mutex, the condition variable and the
    // flags as soon as the thread starts.
    std::thread Thread;
};

// Made at the first question, which starts the thread; it then outlives the single clients and is
// joined when the process's statics are destroyed.
TWatchdog& Watchdog()
{
    static TWatchdog Instance;
    return Instance;
}

// The (so) pairs of an a(so) answer.
std::vector<TAtSpiObject> Objects(const QVariant& Answer)
{
    std::vector<TAtSpiObject> Found;
    // QtDBus hands over a compound type it has no conversion for as a QDBusArgument, to be read in
    // the order of its signature: the array, then each structure's string and object path.
    const auto Argument = Answer.value<QDBusArgument>();
    Argument.beginArray();
    while (!Argument.atEnd()) {
        QString Service;
        QDBusObjectPath Path;
        Argument.beginStructure();
        Argument >> Service >> Path;
        Argument.endStructure();
        Found.push_back({Service, Path.path()});
    }
    Argument.endArray();
    return Found;
}

} // namespace

// QDBusConnection has no default constructor, so Bus starts under a name that stands for no open
// connection. If the address call fails, the destructor then finds it unconnected and closes
// nothing.
TAtSpiClient::TAtSpiClient() : Bus(QStringLiteral("none"))
{
    const QDBusMessage AddressCall =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // Blocking is possible here because another process answers, not this thread's accessibility
    // bridge.
    const QDBusReply<QString> Address = QDBusConnection::sessionBus().call(AddressCall, QDBus::Block, 5000);
    if (!Address.isValid()) {
        Why = "the session bus gave no AT-SPI bus: " + Address.error().message();
        return;
    }
    Bus = QDBusConnection::connectToBus(Address.value(), QStringLiteral("calendar-tests-atspi"));
    if (!Bus.isConnected()) {
        Why = "no connection to the AT-SPI bus: " + Bus.lastError().message();
        return;
    }
    // ApplicationOf clears LastWhy first, so an empty LastWhy after it returns nothing means that
    // the registry answered but listed no service with this process id.
    const auto Own = ApplicationOf(::getpid());
    if (Own)
        App = *Own;
    else
        Why = LastWhy.isEmpty() ? QStringLiteral("this process is not registered on the AT-SPI bus")
                                : "the AT-SPI registry did not answer: " + LastWhy;
}

std::optional<TAtSpiObject> TAtSpiClient::ApplicationOf(qint64 Process)
{
    // The registry lists each application's bus name; a process's is the one its process id owns.
    LastWhy.clear();
    const auto Registered = Ask({QStringLiteral("org.a11y.atspi.Registry"), RootPath}, AccessibleInterface,
                                QStringLiteral("GetChildren"), {}, 5000);
    if (!Registered)
        return std::nullopt;
    for (const TAtSpiObject& Candidate : Objects(Registered->value(0))) {
        // The bus itself answers this one, from what it knows of the service's owner. A candidate
        // that has left the bus in the meantime gives an invalid reply and is passed over.
        const QDBusReply<uint> Pid = Bus.interface()->servicePid(Candidate.Service);
        if (Pid.isValid() && Pid.value() == static_cast<uint>(Process))
            return TAtSpiObject{Candidate.Service, RootPath};
    }
    return std::nullopt;
}

TAtSpiClient::~TAtSpiClient()
{
    if (Bus.isConnected())
        QDBusConnection::disconnectFromBus(Bus.name());
}

// Gives nothing both when the bound passes and when the reply is an error, with the reason in
// LastWhy. A successful answer leaves LastWhy as it was, so read it only right after a failure.
std::optional<QVariantList> TAtSpiClient::Ask(const TAtSpiObject& Object, const QString& Interface,
                                              const QString& Method, const QVariantList& Arguments, int BoundMs)
{
    QDBusMessage Call = QDBusMessage::createMethodCall(Object.Service, Object.Path, Interface, Method);
    Call.setArguments(Arguments);
    // The arguments as text, for the messages only: offset 3 and boundary 0 give
    // "GetTextAtOffset(3, 0) of" and the object's path.
    QStringList Shown;
    for (const QVariant& Argument : Arguments)
        Shown << Argument.toString();
    const QString Question = QStringLiteral("%1(%2) of %3").arg(Method, Shown.join(", "), Object.Path);

    Watchdog().Begin(Question, BoundMs);
    QDBusPendingCall Pending = Bus.asyncCall(Call, BoundMs);
    if (!Pending.isFinished()) {
        // Woken by the answer or by the bound, whichever comes first.
        QEventLoop Loop;
        QDBusPendingCallWatcher Watcher(Pending);
        QObject::connect(&Watcher, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
        // Loop is the timer's context object, so when the answer comes first the timer is dropped
        // with Loop and cannot fire on it later.
        QTimer::singleShot(BoundMs, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    // The call carries the same bound as the timer. If the timer wins, the call is still
    // unfinished here; if the call's own timeout wins, it has finished with an error reply and is
    // reported as failed below.
    const bool Answered = Pending.isFinished();
    Watchdog().End();
    if (!Answered) {
        LastWhy = QStringLiteral("%1 was not answered within %2 ms").arg(Question).arg(BoundMs);
        return std::nullopt;
    }
    const QDBusMessage Reply = Pending.reply();
    if (Reply.type() != QDBusMessage::ReplyMessage) {
        LastWhy = QStringLiteral("%1 failed: %2").arg(Question, Reply.errorMessage());
        return std::nullopt;
    }
    return Reply.arguments();
}

// An unanswered question looks the same as an object without children.
std::vector<TAtSpiObject> TAtSpiClient::Children(const TAtSpiObject& Object)
{
    const auto Answer = Ask(Object, AccessibleInterface, QStringLiteral("GetChildren"));
    return Answer ? Objects(Answer->value(0)) : std::vector<TAtSpiObject>{};
}

std::optional<unsigned> TAtSpiClient::Role(const TAtSpiObject& Object)
{
    const auto Answer = Ask(Object, AccessibleInterface, QStringLiteral("GetRole"));
    if (!Answer)
        return std::nullopt;
    return Answer->value(0).toUInt();
}

QString TAtSpiClient::Name(const TAtSpiObject& Object)
{
    // A property comes wrapped in a D-Bus variant, hence the two steps of taking out the
    // QDBusVariant and then its content.
    const auto Answer = Ask(Object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                            {AccessibleInterface, QStringLiteral("Name")});
    return Answer ? Answer->value(0).value<QDBusVariant>().variant().toString() : QString();
}

// The argument is 0u and not 0 because the type decides the D-Bus signature: unsigned goes out as
// "u", int as "i".
std::optional<QRect> TAtSpiClient::Extents(const TAtSpiObject& Object)
{
    // Coordinate type 0: the screen's.
    const auto Answer = Ask(Object, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                            {QVariant::fromValue(0u)});
    if (!Answer)
        return std::nullopt;
    const auto Argument = Answer->value(0).value<QDBusArgument>();
    int X = 0, Y = 0, Width = 0, Height = 0;
    Argument.beginStructure();
    Argument >> X >> Y >> Width >> Height;
    Argument.endStructure();
    return QRect(X, Y, Width, Height);
}

std::optional<TAtSpiText> TAtSpiClient::TextPiece(const TAtSpiObject& Object, const QString& Method, int Offset,
                                                  unsigned Boundary)
{
    // Offset goes out signed and Boundary unsigned, as their C++ types say. A reply without
    // exactly three values counts as no answer.
    const auto Answer = Ask(Object, QStringLiteral("org.a11y.atspi.Text"), Method,
                            {QVariant::fromValue(Offset), QVariant::fromValue(Boundary)});
    if (!Answer || Answer->size() != 3)
        return std::nullopt;
    return TAtSpiText{Answer->value(0).toString(), Answer->value(1).toInt(), Answer->value(2).toInt()};
}

std::optional<int> TAtSpiClient::ActionCount(const TAtSpiObject& Object)
{
    const auto Answer = Ask(Object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                            {QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("NActions")});
    if (!Answer)
        return std::nullopt;
    return Answer->value(0).value<QDBusVariant>().variant().toInt();
}

// False means either that no answer came or that the object answered false.
bool TAtSpiClient::DoAction(const TAtSpiObject& Object, int Index)
{
    const auto Answer =
        Ask(Object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {QVariant::fromValue(Index)});
    return Answer && Answer->value(0).toBool();
}

// Costs at least two questions an object, its role and its children. An object whose role goes
// unanswered is left out itself, but the ones below it are still searched.
std::vector<TAtSpiObject> TAtSpiClient::FindAll(const TAtSpiObject& Root, TAtSpiRole Wanted)
{
    std::vector<TAtSpiObject> Found;
    const auto Has = Role(Root);
    if (Has && *Has == static_cast<unsigned>(Wanted))
        Found.push_back(Root);
    for (const TAtSpiObject& Child : Children(Root)) {
        std::vector<TAtSpiObject> Below = FindAll(Child, Wanted);
        Found.insert(Found.end(), Below.begin(), Below.end());
    }
    return Found;
}

std::optional<int> TAtSpiClient::CharacterCount(const TAtSpiObject& Object)
{
    const auto Answer = Ask(Object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                            {QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("CharacterCount")});
    if (!Answer)
        return std::nullopt;
    return Answer->value(0).value<QDBusVariant>().variant().toInt();
}

std::optional<TAtSpiObject> TAtSpiClient::Find(const TAtSpiObject& Root, TAtSpiRole Wanted, const QString& WantedName)
{
    const auto Found = Role(Root);
    // The name is asked only once the role fits, which saves a question for the other objects. A
    // null WantedName accepts any name, while an empty but non-null one matches only an empty
    // answer or none.
    if (Found && *Found == static_cast<unsigned>(Wanted) && (WantedName.isNull() || Name(Root) == WantedName))
        return Root;
    // Returning at the first match leaves the later siblings unasked.
    for (const TAtSpiObject& Child : Children(Root))
        if (auto Below = Find(Child, Wanted, WantedName))
            return Below;
    return std::nullopt;
}
