#include "bench/support/DelayingProxy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Indexes into side[] and toward[]: toward[to] holds what will be written to side[to], and it is
// filled by reads from side[1 - to].
constexpr int kClient = 0;
constexpr int kServer = 1;

[[noreturn]] void fail(const char* what)
{
    // errno is read here, so this must be called straight after the failing call.
    throw std::runtime_error(std::string("delaying proxy: ") + what + ": " + std::strerror(errno));
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which the constructor relies on.
    address.sin_port = htons(std::uint16_t(port));
    return address;
}

void noDelay(int fd)
{
    // Our own delay is the only one wanted: Nagle's would add to it.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Loops over partial sends and retries on EINTR; false on any error. MSG_NOSIGNAL makes a closed
// peer return EPIPE instead of raising SIGPIPE.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

struct Chunk
{
    // The time it was read plus the delay.
    Clock::time_point due;
    std::string bytes;
};

// What waits to be written to one side, and whether the other side has
// ended its sending.
struct Outgoing
{
    std::deque<Chunk> chunks;
    // Set once reads from the other side return end of stream or an error; no more chunks will be
    // queued.
    bool sourceEnded = false;
    // SHUT_WR has been sent to this side; it is set once, after the queue drained.
    bool shutDown = false;
};

struct Connection
{
    DelayingProxy::Fd side[2];
    Outgoing toward[2];
    // The side read last, -1 before any read; a read from the server after one from the client is
    // one round trip.
    int lastFrom = -1;
    // A send failed; the connection is dropped in the same pass and its queued chunks are
    // discarded.
    bool broken = false;

    bool finished() const { return broken || (toward[0].shutDown && toward[1].shutDown); }
};

} // namespace

DelayingProxy::Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Closes the descriptor it holds before taking the other's; the self check keeps it from closing
// the one it would take.
DelayingProxy::Fd& DelayingProxy::Fd::operator=(Fd&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DelayingProxy::DelayingProxy(int upstreamPort, std::chrono::milliseconds delay)
    : m_upstreamPort(upstreamPort), m_delay(delay)
{
    m_listener = Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (m_listener.get() < 0)
        fail("socket");
    // Bound to port 0; getsockname below reads the port actually given.
    sockaddr_in address = loopback(0);
    if (::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fail("bind");
    if (::listen(m_listener.get(), 16) != 0)
        fail("listen");
    socklen_t length = sizeof address;
    if (::getsockname(m_listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("getsockname");
    m_port = ntohs(address.sin_port);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        fail("pipe");
    m_wakeRead = Fd(wake[0]);
    m_wakeWrite = Fd(wake[1]);
    // Started last, once every member that run reads is set.
    m_thread = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

DelayingProxy::~DelayingProxy()
{
    // request_stop alone cannot wake a poll with no timeout; the byte makes polled[0] readable,
    // run returns, and join finishes before the descriptors close.
    m_thread.request_stop();
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite.get(), &byte, 1);
    m_thread.join();
}

void DelayingProxy::run(const std::stop_token& stop)
{
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<pollfd> polled;
    std::vector<std::pair<Connection*, int>> polledSide;
    // Each recv reads at most 64 KiB, which becomes one Chunk.
    char buffer[64 * 1024];
    while (!stop.stop_requested()) {
        // Pass on what is due, and end a side's sending once its source
        // has ended and nothing is left for it.
        auto now = Clock::now();
        // The earliest due time still queued, used as the poll timeout.
        std::optional<Clock::time_point> next;
        for (auto& c : connections)
            for (int to : {kClient, kServer}) {
                Outgoing& out = c->toward[to];
                while (!c->broken && !out.chunks.empty() && out.chunks.front().due <= now) {
                    c->broken = !sendAll(c->side[to].get(), out.chunks.front().bytes);
                    out.chunks.pop_front();
                }
                if (!out.chunks.empty() && (!next || out.chunks.front().due < *next))
                    next = out.chunks.front().due;
                // Only once the queue is empty, so the end of stream reaches the peer after all
                // delayed data.
                if (out.chunks.empty() && out.sourceEnded && !out.shutDown) {
                    ::shutdown(c->side[to].get(), SHUT_WR);
                    out.shutDown = true;
                }
            }
        // Destroying a Connection closes both of its sockets through Fd.
        std::erase_if(connections, [](const auto& c) { return c->finished(); });

        // Index 0 is the wake pipe and index 1 the listener; polledSide[i] describes polled[i +
        // 2].
        polled = {{m_wakeRead.get(), POLLIN, 0}, {m_listener.get(), POLLIN, 0}};
        polledSide.clear();
        for (auto& c : connections)
            for (int from : {kClient, kServer})
                if (!c->toward[1 - from].sourceEnded) {
                    polled.push_back({c->side[from].get(), POLLIN, 0});
                    polledSide.emplace_back(c.get(), from);
                }
        // With nothing queued it waits for activity alone. A chunk due in 2.3 ms gives ceil 3 ms;
        // an overdue one gives 0.
        int timeout = -1;
        if (next)
            timeout =
                std::max(0, int(std::chrono::ceil<std::chrono::milliseconds>(*next - now).count()));
        // Any poll error other than EINTR ends the thread.
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR)
            return;
        // Any event on the wake pipe ends the loop.
        if (polled[0].revents != 0)
            return;
        now = Clock::now();
        if (polled[1].revents & POLLIN) {
            auto c = std::make_unique<Connection>();
            // If accept, socket or connect fails, c goes out of scope here and closes whatever it
            // opened, so the client sees the connection close.
            c->side[kClient] = Fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            c->side[kServer] = Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
            const sockaddr_in upstream = loopback(m_upstreamPort);
            if (c->side[kClient].get() >= 0 && c->side[kServer].get() >= 0 &&
                ::connect(c->side[kServer].get(), reinterpret_cast<const sockaddr*>(&upstream),
                          sizeof upstream) == 0) {
                noDelay(c->side[kClient].get());
                noDelay(c->side[kServer].get());
                connections.push_back(std::move(c));
            }
        }
        for (std::size_t i = 0; i < polledSide.size(); ++i) {
            // Hang-up and error events also reach recv, which then returns 0 or -1 and ends that
            // direction.
            if (polled[i + 2].revents == 0)
                continue;
            auto [c, from] = polledSide[i];
            const ssize_t n = ::recv(c->side[from].get(), buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            // The opposite side gets SHUT_WR once its queue drains.
            if (n <= 0) {
                c->toward[1 - from].sourceEnded = true;
                continue;
            }
            // Reads from client, client, server, server, client, server count 2.
            if (from == kServer && c->lastFrom == kClient)
                ++m_roundTrips;
            c->lastFrom = from;
            // Due relative to now taken after poll, so time spent waiting in poll is not counted.
            c->toward[1 - from].chunks.push_back({now + m_delay, std::string(buffer, n)});
        }
    }
}
