#pragma once

// Access to the Firebird client library for the classes of this folder only.
// Nothing outside data/ includes this header.

#include "data/DatabaseError.h"

#include <firebird/Interface.h>
#include <utility>

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();
// Whether this process has touched the client library at all.
bool fbClientUsed();

// Runs a call of the OO API with a throwing status and turns the client's
// exception into a DatabaseError.
[[noreturn]] void throwDatabaseError(const Firebird::FbException& e);

template <class F> auto fbCall(F&& call)
{
    try {
        return std::forward<F>(call)();
    } catch (const Firebird::FbException& e) {
        throwDatabaseError(e);
    }
}

// Detaches an attachment or a service connection, whose handle is gone
// afterwards either way. A connection that the server has already dropped is
// released without error: that is no failure of this close, nor of the next
// open. Any other detach failure is thrown as a DatabaseError.
template <class T> void detachOrRelease(T* handle);

// A throwing status wrapper whose IStatus is disposed of with it.
class FbStatus
{
public:
    FbStatus() : m_status(fbMaster()->getStatus()), m_wrapper(m_status) {}
    ~FbStatus() { m_status->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Releases a reference-counted interface that was not ended by its own call
// (detach, commit, free, close release the interface on success).
template <class T> class FbRef
{
public:
    FbRef() = default;
    explicit FbRef(T* p) : m_p(p) {}
    ~FbRef() { reset(); }
    FbRef(FbRef&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    FbRef& operator=(FbRef&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* release() { return std::exchange(m_p, nullptr); }
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

template <class T> void detachOrRelease(T* handle)
{
    try {
        FbStatus st;
        handle->detach(&st); // releases the handle on success
    } catch (const Firebird::FbException& e) {
        handle->release();
        DatabaseError error = DatabaseError::fromStatus(e.getStatus());
        if (error.category() != DatabaseError::Category::Connection)
            throw error;
    }
}
