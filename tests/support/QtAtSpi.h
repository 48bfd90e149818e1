#pragma once
// Asking this process's own windows what a screen reader asks them, over the AT-SPI bus: the questions
// leave the process and come back through Qt's accessibility bridge, as a reader's do. Each question is
// sent without blocking and waited for while this thread handles its events (the bridge answers on it),
// for a bound; a watchdog ends the process with a message when the thread itself stops handling events,
// as it does when answering a question never ends.

#include <QDBusConnection>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

// One accessible object on the bus.
struct TAtSpiObject
{
    QString Service;
    QString Path;

    bool operator==(const TAtSpiObject&) const = default;
};

// The AT-SPI roles the tests look for, by their numbers on the bus.
enum class TAtSpiRole : unsigned
{
    Alert = 2,
    Dialog = 16,
    Frame = 23,
    Image = 27,
    Label = 29,
    PushButton = 43,
    Text = 61,
};

// The text boundaries a reader asks for (char, word start and end, sentence start and end, line start
// and end), by their numbers on the bus.
constexpr unsigned AtSpiBoundaries = 7;

// What a text question answered: the text and its start and end offsets.
struct TAtSpiText
{
    QString Text;
    int Start = 0;
    int End = 0;
};

class TAtSpiClient
{
public:
    // Connects to the AT-SPI bus whose address the session bus gives; Failure() says why not.
    TAtSpiClient();
    ~TAtSpiClient();
    TAtSpiClient(const TAtSpiClient&) = delete;
    TAtSpiClient& operator=(const TAtSpiClient&) = delete;

    // Empty once connected and this process's application object is found on the bus.
    const QString& Failure() const { return Why; }

    // This process's application object; its children are the windows.
    TAtSpiObject Application() const { return App; }

    // The application object of another process on the bus, say a helper this one started; nothing
    // while it is not registered (or, with LastFailure() saying so, when the registry did not answer).
    std::optional<TAtSpiObject> ApplicationOf(qint64 Process);

    // Each question asks Object through Interface ("org.a11y.atspi.Text", say) and gives the answer's
    // arguments, or nothing when no answer came within BoundMs (the question and the bound are then in
    // LastFailure()).
    std::optional<QVariantList> Ask(const TAtSpiObject& Object, const QString& Interface, const QString& Method,
                                    const QVariantList& Arguments = {}, int BoundMs = 2000);
    const QString& LastFailure() const { return LastWhy; }

    // The questions the tests ask, each nothing (or empty) when no answer came.
    std::vector<TAtSpiObject> Children(const TAtSpiObject& Object);
    std::optional<unsigned> Role(const TAtSpiObject& Object);
    QString Name(const TAtSpiObject& Object);
    // In screen coordinates.
    std::optional<QRect> Extents(const TAtSpiObject& Object);
    // Method is GetTextAtOffset, GetTextBeforeOffset or GetTextAfterOffset.
    std::optional<TAtSpiText> TextPiece(const TAtSpiObject& Object, const QString& Method, int Offset,
                                        unsigned Boundary);
    std::optional<int> CharacterCount(const TAtSpiObject& Object);
    // The actions a reader can have Object do (a button's press), and having it do the Index-th.
    std::optional<int> ActionCount(const TAtSpiObject& Object);
    bool DoAction(const TAtSpiObject& Object, int Index);

    // The first object at or below Root (depth first, Root first) with Role, and with Name when given.
    std::optional<TAtSpiObject> Find(const TAtSpiObject& Root, TAtSpiRole Role, const QString& Name = QString());
    // Every object at or below Root with Role, depth first.
    std::vector<TAtSpiObject> FindAll(const TAtSpiObject& Root, TAtSpiRole Role);

private:
    QDBusConnection Bus;
    TAtSpiObject App;
    QString Why;
    QString LastWhy;
};
