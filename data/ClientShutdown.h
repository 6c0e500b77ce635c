#pragma once

// Shuts the Firebird client down in order when it goes out of scope: every
// attachment still open is detached, the embedded engine and the remote
// provider stop their threads. Declared first in main(), so that it runs after
// every window and data module is gone but before the process's own exit
// (static destructors, the sanitizers' exit checks) meets engine threads that
// are still running.
class ClientShutdown
{
public:
    ClientShutdown() = default;
    ~ClientShutdown();
    ClientShutdown(const ClientShutdown&) = delete;
    ClientShutdown& operator=(const ClientShutdown&) = delete;
};
