#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "engine/BlockPool.h"

// A doubly linked list with head and tail sentinels whose nodes come from its
// own block pool (128 nodes a block). Nodes never move, so a node pointer stays
// valid until that node is erased. A walk that may erase nodes as it goes takes
// the successor from the list, never from a released node.
template <class T>
class PooledList {
public:
    struct Node {
        Node* previous;
        Node* next;
        T payload;
    };

    PooledList() : m_pool(sizeof(Node), 128) {
        m_pool.Grow();
        m_head = NewSentinel();
        m_tail = NewSentinel();
        m_head->previous = nullptr;
        m_head->next = m_tail;
        m_tail->previous = m_head;
        m_tail->next = nullptr;
    }

    ~PooledList() {
        Clear();
        m_head->~Node();
        m_tail->~Node();
        m_pool.Release(m_head);
        m_pool.Release(m_tail);
        m_pool.FreeAll();
    }

    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;

    Node* PushBack(const T& payload) {
        Node* node = new (m_pool.Allocate()) Node{m_tail->previous, m_tail, payload};
        m_tail->previous->next = node;
        m_tail->previous = node;
        ++m_size;
        return node;
    }

    // Unlinks the node and returns it to the pool; answers the node that
    // followed it (null for a null node).
    Node* Erase(Node* node) {
        if (node == nullptr) return nullptr;
        Node* next = node->next;
        node->previous->next = next;
        next->previous = node->previous;
        node->~Node();
        m_pool.Release(node);
        --m_size;
        return next;
    }

    void Clear() {
        Node* node = m_head->next;
        while (node != m_tail) node = Erase(node);
    }

    // The first node whose payload equals the value, or null.
    template <class Predicate>
    Node* FindIf(Predicate predicate) const {
        for (Node* node = m_head->next; node != m_tail; node = node->next) {
            if (predicate(node->payload)) return node;
        }
        return nullptr;
    }

    Node* First() const { return m_head->next; }
    Node* End() const { return m_tail; }
    Node* Head() const { return m_head; }
    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    const BlockPool& Pool() const { return m_pool; }

    // Range-for over payloads; not safe against erasing the current node.
    class Iterator {
    public:
        explicit Iterator(Node* node) : m_node(node) {}
        T& operator*() const { return m_node->payload; }
        T* operator->() const { return &m_node->payload; }
        Iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        Node* GetNode() const { return m_node; }

    private:
        Node* m_node;
    };
    Iterator begin() const { return Iterator(m_head->next); }
    Iterator end() const { return Iterator(m_tail); }

private:
    Node* NewSentinel() { return new (m_pool.Allocate()) Node{nullptr, nullptr, T{}}; }

    BlockPool m_pool;
    Node* m_head;
    Node* m_tail;
    std::size_t m_size = 0;
};
