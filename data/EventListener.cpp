#include "data/EventListener.h"

#include "data/Database.h"
#include "data/FbClient.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// The event parameter block: a version byte, then per event its name's
// length, the name and a 32-bit count (little-endian), which the server
// compares with its own to decide whether to deliver.
std::vector<unsigned char> eventBlock(const QByteArray& name)
{
    std::vector<unsigned char> block(size_t(name.size()) + 6, 0);
    block[0] = 1;
    block[1] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), block.begin() + 2);
    return block;
}

// Delivered queues whose handles are held before all are let go and the
// listener arms afresh.
constexpr size_t kHeldFired = 256;

} // namespace

// The client library's view of the listener: reference counted by the
// library, which may still hold it for a moment after a cancel, so it
// outlives the listener when it must and forgets the listener at once.
class EventListener::Callback final
    : public Firebird::IEventCallbackImpl<Callback, Firebird::ThrowStatusWrapper>
{
public:
    explicit Callback(EventListener* owner) : m_owner(owner) {}

    void addRef() override { ++m_refs; }
    int release() override
    {
        if (--m_refs != 0)
            return 1;
        // The OO API's reference counting: the last release ends the object.
        std::unique_ptr<Callback> last(this);
        return 0;
    }
    // On a thread of the client library.
    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_owner)
            return;
        m_result.assign(events, events + length);
        QMetaObject::invokeMethod(m_owner.data(), &EventListener::delivered, Qt::QueuedConnection);
    }
    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_owner = nullptr;
    }
    std::vector<unsigned char> result()
    {
        std::lock_guard lock(m_mutex);
        return m_result;
    }

private:
    std::atomic<int> m_refs{1};
    std::mutex m_mutex;
    QPointer<EventListener> m_owner;
    std::vector<unsigned char> m_result;
};

struct EventListener::Queued
{
    Callback* callback = nullptr; // one reference held here
    FbRef<Firebird::IEvents> events;
    bool delivered = false; // nothing left to cancel

    ~Queued()
    {
        // Forgotten first: what the library delivers while cancelling belongs to no queue.
        callback->forget();
        if (events && !delivered) {
            try {
                FbStatus st;
                events->cancel(&st); // releases the handle on success
                events.release();
            } catch (const Firebird::FbException&) {
                // The attachment is gone already, and the queue with it.
            }
        }
        callback->release();
    }
};

EventListener::EventListener(Database& database, const QString& eventName, QObject* parent)
    : QObject(parent), m_database(database), m_name(eventName.toLatin1()),
      m_counts(eventBlock(m_name))
{
    connect(&m_database, &Database::opened, this, [this] {
        if (m_started)
            arm();
    });
    connect(&m_database, &Database::aboutToClose, this, &EventListener::disarm);
}

EventListener::~EventListener()
{
    disarm();
}

void EventListener::start()
{
    m_started = true;
    if (m_database.isConnected() && !m_queued)
        arm();
}

void EventListener::stop()
{
    m_started = false;
    disarm();
}

bool EventListener::isListening() const
{
    return m_queued != nullptr;
}

void EventListener::arm()
{
    disarm();
    if (!m_database.isConnected())
        return;
    auto queued = std::make_unique<Queued>();
    queued->callback = std::make_unique<Callback>(this).release();
    fbCall([&] {
        FbStatus st;
        queued->events.reset(m_database.attachment()->queEvents(
            &st, queued->callback, unsigned(m_counts.size()), m_counts.data()));
    });
    m_queued = std::move(queued);
}

void EventListener::disarm() noexcept
{
    m_queued.reset(); // cancelled first, then the delivered ones let go
    m_fired.clear();
}

void EventListener::delivered()
{
    if (!m_queued)
        return;
    const std::vector<unsigned char> result = m_queued->callback->result();
    // A delivered queue is done, but its handle is kept: the remote client
    // gives the next queue the same place, and letting the old handle go
    // would cancel the new queue with it. They go together in disarm().
    m_queued->delivered = true;
    m_fired.push_back(std::move(m_queued));
    if (m_fired.size() >= kHeldFired)
        disarm(); // arm() below starts afresh; the owner's look reads the log
    if (result.empty()) {
        // No counts: the event port went away with the connection.
        emit lost();
        return;
    }
    if (result.size() == m_counts.size())
        m_counts = result;
    ++m_deliveries;
    try {
        if (m_started)
            arm();
    } catch (const DatabaseError& e) {
        if (e.category() != DatabaseError::Category::Connection)
            throw;
        emit lost();
    }
    emit posted();
}
