/*
 * Delivers a message to the listeners in list order, and lets callbacks unsubscribe or broadcast
 * again meanwhile. Running broadcasts form a chain of Walk records on the stack, which Unsubscribe
 * corrects before it erases a node.
 */
#include "engine/MessageBus.h"

MessageBus::Node* MessageBus::Subscribe(void* listener, MessageCallback callback) {
    // A repeated subscription keeps the first callback and returns End().
    if (IsSubscribed(listener)) return m_listeners.End();
    return m_listeners.PushBack(MessageListener{listener, callback});
}

void MessageBus::Unsubscribe(void* listener) {
    Node* node = m_listeners.FindIf([listener](const MessageListener& entry) { return entry.listener == listener; });
    if (node == nullptr) return;

    // Running walks must not step from a released node: each one remembers
    // where the list goes on after it.
    for (Walk* walk = m_walks; walk != nullptr; walk = walk->outer) {
        if (walk->current == node) {
            walk->current = nullptr;
            walk->pendingNext = node->next;
        } else if (walk->current == nullptr && walk->pendingNext == node) {
            // If a listener removes itself and then its successor, the remembered node moves on
            // once more.
            walk->pendingNext = node->next;
        }
    }
    m_listeners.Erase(node);
}

void MessageBus::Broadcast(Message& message) {
    Walk walk{m_listeners.First(), nullptr, m_walks};
    m_walks = &walk;
    Node* const end = m_listeners.End();
    Node* node = walk.current;
    while (node != end) {
        walk.current = node;
        // Copied because the callback may unsubscribe itself and release the node.
        MessageListener entry = node->payload;
        entry.callback(entry.listener, message);
        node = walk.current != nullptr ? walk.current->next : walk.pendingNext;
    }
    m_walks = walk.outer;
}

bool MessageBus::IsSubscribed(const void* listener) const {
    return m_listeners.FindIf([listener](const MessageListener& entry) { return entry.listener == listener; }) !=
           nullptr;
}
