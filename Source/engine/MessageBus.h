#pragma once

#include "engine/Message.h"
#include "engine/PooledList.h"

class GameEngine;
class MessageBus;

using MessageCallback = void (*)(void* listener, Message& message);

// The engine's bus, for code that holds the engine only to talk on its bus:
// it needs this header, not the whole engine's.
MessageBus& EngineBus(GameEngine& engine);

// One entry of the bus: the subscribed object and the callback it is called
// back with.
struct MessageListener {
    void* listener;
    MessageCallback callback;
};

// The engine's synchronous message bus. Broadcast calls every subscribed
// listener in subscription order with the same record; answers travel back in
// the record. A listener may subscribe or unsubscribe (itself or others) during
// a broadcast: a new listener receives the message being sent, and an
// unsubscribed listener is never called again, whatever walk is running.
class MessageBus {
public:
    using ListenerList = PooledList<MessageListener>;
    using Node = ListenerList::Node;

    MessageBus() = default;
    MessageBus(const MessageBus&) = delete;
    MessageBus& operator=(const MessageBus&) = delete;

    // Appends the listener unless the same listener pointer is already there;
    // answers the new entry, or the end position when nothing changed.
    Node* Subscribe(void* listener, MessageCallback callback);
    void Unsubscribe(void* listener);
    void Broadcast(Message& message);

    bool IsSubscribed(const void* listener) const;
    std::size_t ListenerCount() const { return m_listeners.Size(); }
    const ListenerList& Listeners() const { return m_listeners; }

private:
    // One running broadcast. Walks nest, so they form a stack through outer.
    struct Walk {
        Node* current;      // the entry whose callback runs; null once it left the list
        Node* pendingNext;  // where to go on when current left the list
        Walk* outer;
    };

    ListenerList m_listeners;
    Walk* m_walks = nullptr;
};
