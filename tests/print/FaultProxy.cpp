// A proxy of the tests' own between a print client and a private cupsd, that falls silent where it is told.
// It listens on a free TCP port of 127.0.0.1 (or of another loopback address given, which messages name
// as they name a server elsewhere) and passes each connection to the server's local socket.
//
//   FaultProxy SERVER_SOCKET [LOOPBACK_ADDRESS]
//
// It first writes its port on a line of standard output, then takes commands on standard input, a line
// each, and answers each with a line:
//   pass             connections from now on pass both ways (those already silent stay so)
//   silent-from K    the K-th connection from now on (1 the next), and every one after it, is accepted and
//                    gets nothing: what the client sends is dropped, and it is never answered
//   silent-at N      connections pass until one has passed N bytes from its client; from then on that one
//                    passes nothing more either way, and every later connection is silent
//   drop-answer-at N connections pass until one has passed N bytes from its client; from then on what
//                    the server answers on that one is dropped (the client's bytes still go), and every
//                    later connection is silent
//   close-at N       connections pass until one has passed N bytes from its client; that one is then
//                    closed both ways, as a server that ends would close it, and later ones pass
//   count            answers the number of connections accepted since the last of the commands above
//   since            answers how many milliseconds ago the fault set by the last of them struck (the first
//                    silent connection, the byte at which one fell silent, lost its answers or was closed),
//                    or -1 when it has not struck yet: so a test can time what follows from the fault itself
// Loopback only: the machine's own network is never used.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class TMode
{
    Pass,
    SilentFrom,
    SilentAt,
    DropAnswerAt,
    CloseAt,
};

struct TPair
{
    int Client = -1;
    int Server = -1; // -1 for a silent connection
    long long FromClient = 0;
    bool Silent = false;
    bool DropAnswers = false;
};

TMode Mode = TMode::Pass;
long long Threshold = 0;
bool Tripped = false; // the fault of silent-at or drop-answer-at has struck: later connections are silent
int Accepted = 0;
// When the fault struck; unset until it does.
std::optional<std::chrono::steady_clock::time_point> Struck;

void Strike()
{
    if (!Struck)
        Struck = std::chrono::steady_clock::now();
}

int ConnectServer(const char* Path)
{
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path, sizeof Address.sun_path - 1);
    if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

bool WriteAll(int Fd, const char* Bytes, std::size_t Size)
{
    while (Size > 0) {
        const ssize_t Written = ::send(Fd, Bytes, Size, MSG_NOSIGNAL);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return false;
        Bytes += Written;
        Size -= static_cast<std::size_t>(Written);
    }
    return true;
}

void Close(TPair& Pair)
{
    if (Pair.Client >= 0)
        ::close(Pair.Client);
    if (Pair.Server >= 0)
        ::close(Pair.Server);
    Pair.Client = Pair.Server = -1;
}

void Command(const std::string& Line)
{
    char Word[32] = "";
    long long Value = 0;
    const int Read = std::sscanf(Line.c_str(), "%31s %lld", Word, &Value);
    const std::string Name = Read >= 1 ? Word : "";
    if (Name == "count") {
        std::printf("%d\n", Accepted);
    } else if (Name == "since") {
        const long long Ago =
            Struck ? std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *Struck)
                         .count()
                   : -1;
        std::printf("%lld\n", Ago);
    } else {
        if (Name == "pass")
            Mode = TMode::Pass;
        else if (Name == "silent-from")
            Mode = TMode::SilentFrom;
        else if (Name == "silent-at")
            Mode = TMode::SilentAt;
        else if (Name == "drop-answer-at")
            Mode = TMode::DropAnswerAt;
        else if (Name == "close-at")
            Mode = TMode::CloseAt;
        else {
            std::printf("unknown command\n");
            std::fflush(stdout);
            return;
        }
        Threshold = Value;
        Tripped = false;
        Accepted = 0;
        Struck.reset();
        std::printf("ok\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s SERVER_SOCKET [LOOPBACK_ADDRESS]\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (argc == 3 &&
        (::inet_pton(AF_INET, argv[2], &Address.sin_addr) != 1 || (ntohl(Address.sin_addr.s_addr) >> 24) != 127)) {
        std::fprintf(stderr, "FaultProxy: %s is no loopback address\n", argv[2]);
        return 2;
    }
    socklen_t Length = sizeof Address;
    if (::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0 || ::listen(Listener, 64) != 0 ||
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0) {
        std::perror("FaultProxy");
        return 1;
    }
    std::printf("%d\n", ntohs(Address.sin_port));
    std::fflush(stdout);

    std::vector<TPair> Pairs;
    std::string Input;
    for (;;) {
        std::vector<pollfd> Watched{{Listener, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        std::vector<std::pair<std::size_t, bool>> Owners; // pair index, and whether the server end
        for (std::size_t I = 0; I < Pairs.size(); ++I) {
            Watched.push_back({Pairs[I].Client, POLLIN, 0});
            Owners.emplace_back(I, false);
            if (Pairs[I].Server >= 0) {
                Watched.push_back({Pairs[I].Server, POLLIN, 0});
                Owners.emplace_back(I, true);
            }
        }
        if (::poll(Watched.data(), Watched.size(), -1) < 0 && errno != EINTR)
            return 1;
        if (Watched[1].revents & (POLLIN | POLLHUP)) {
            char Bytes[256];
            const ssize_t Got = ::read(STDIN_FILENO, Bytes, sizeof Bytes);
            if (Got <= 0)
                return 0; // the test is gone
            Input.append(Bytes, static_cast<std::size_t>(Got));
            for (std::size_t End; (End = Input.find('\n')) != std::string::npos; Input.erase(0, End + 1))
                Command(Input.substr(0, End));
        }
        for (std::size_t W = 2; W < Watched.size(); ++W) {
            if (!(Watched[W].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            TPair& Pair = Pairs[Owners[W - 2].first];
            if (Pair.Client < 0)
                continue;
            const bool FromServer = Owners[W - 2].second;
            char Bytes[65536];
            const ssize_t Got = ::recv(FromServer ? Pair.Server : Pair.Client, Bytes, sizeof Bytes, 0);
            if (Got <= 0) {
                Close(Pair);
                continue;
            }
            if (FromServer) {
                if (!Pair.DropAnswers && !Pair.Silent && !WriteAll(Pair.Client, Bytes, static_cast<std::size_t>(Got)))
                    Close(Pair);
                continue;
            }
            if (Pair.Silent)
                continue;
            long long Passing = Got;
            if (Mode == TMode::CloseAt && Threshold > 0 && Pair.FromClient + Got >= Threshold) {
                const long long Cut = Threshold - Pair.FromClient;
                Threshold = 0; // once
                Strike();
                if (Cut > 0)
                    WriteAll(Pair.Server, Bytes, static_cast<std::size_t>(Cut));
                Close(Pair);
                continue;
            }
            if ((Mode == TMode::SilentAt || Mode == TMode::DropAnswerAt) && !Tripped &&
                Pair.FromClient + Got >= Threshold) {
                Tripped = true;
                Strike();
                if (Mode == TMode::SilentAt) {
                    Passing = Threshold - Pair.FromClient;
                    Pair.Silent = true;
                } else {
                    Pair.DropAnswers = true;
                }
            }
            Pair.FromClient += Passing;
            if (Passing > 0 && !WriteAll(Pair.Server, Bytes, static_cast<std::size_t>(Passing)))
                Close(Pair);
        }
        std::erase_if(Pairs, [](const TPair& Pair) { return Pair.Client < 0; });
        if (Watched[0].revents & POLLIN) {
            const int Client = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (Client >= 0) {
                ++Accepted;
                TPair Pair;
                Pair.Client = Client;
                Pair.Silent = (Mode == TMode::SilentFrom && Accepted >= Threshold) || Tripped;
                if (Pair.Silent)
                    Strike();
                if (!Pair.Silent)
                    Pair.Server = ConnectServer(argv[1]);
                if (!Pair.Silent && Pair.Server < 0)
                    Close(Pair);
                else
                    Pairs.push_back(Pair);
            }
        }
    }
}
