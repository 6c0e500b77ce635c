#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

// A TCP relay on 127.0.0.1 that makes a fast local server look far away:
// every chunk read from either side is passed on a fixed delay later, in the
// order read, so each request and its answer cost at least twice the delay.
// It counts round trips: the times a connection's traffic turns from client
// to server over to server to client. It runs on a thread of its own.
class DelayingProxy
{
public:
    DelayingProxy(int upstreamPort, std::chrono::milliseconds delay);
    ~DelayingProxy();
    DelayingProxy(const DelayingProxy&) = delete;
    DelayingProxy& operator=(const DelayingProxy&) = delete;

    // The port it listens on.
    int port() const { return m_port; }
    // Round trips so far, over every connection.
    long roundTrips() const { return m_roundTrips.load(); }

    // A socket or pipe end, closed by its owner.
    class Fd
    {
    public:
        explicit Fd(int fd = -1) : m_fd(fd) {}
        ~Fd();
        Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
        Fd& operator=(Fd&& other) noexcept;
        int get() const { return m_fd; }

    private:
        int m_fd;
    };

private:
    void run(const std::stop_token& stop);

    int m_upstreamPort;
    std::chrono::milliseconds m_delay;
    Fd m_listener;
    Fd m_wakeRead; // a pipe whose write end wakes the thread to stop
    Fd m_wakeWrite;
    int m_port = 0;
    std::atomic<long> m_roundTrips{0};
    std::jthread m_thread;
};
