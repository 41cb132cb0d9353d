#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/SlotTable.h"

// The one table behind every stored object reference. An object takes a slot
// the first time someone stores a reference to it and gives the slot back when
// it is killed or destroyed, so every stored reference reads null from the kill
// on, also after the object's pool block holds a new object.
SlotTable& ObjectReferenceTable();

class Object;

// A stored reference to a game object (T derives from Object). Objects that
// hold other objects keep these instead of raw pointers; message records keep
// plain pointers, which live only for their broadcast.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(T* object) { Set(object); }  // NOLINT: stored like the pointer it replaces
    template <class U>
    ObjectPtr(const ObjectPtr<U>& other) : m_handle(other.GetHandle()) {
        static_assert(std::is_convertible_v<U*, T*>);
    }
    ObjectPtr& operator=(T* object) {
        Set(object);
        return *this;
    }

    // The object, or null once it was killed.
    // Slots hold the object as an Object*, whatever T the holder names.
    T* Get() const { return static_cast<T*>(static_cast<Object*>(ObjectReferenceTable().Resolve(m_handle))); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Reads as the plain pointer it stands for, null once the object died.
    operator T*() const { return Get(); }  // NOLINT
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_handle = {}; }


    SlotTable::Handle GetHandle() const { return m_handle; }

private:
    void Set(T* object) {
        // A dead object is referenced as null, so a handler of the kill
        // message cannot store what is about to go away.
        m_handle = (object == nullptr || object->IsDead()) ? SlotTable::Handle{} : object->ReferenceHandle();
    }

    SlotTable::Handle m_handle;
};

// The same for the items, timers and behaviours borrowed from the game logic's
// pool: T provides ReferenceHandle(), made from the entry as a T*, and gives
// its slot back when it returns to the pool.
template <class T>
class PoolPtr {
public:
    PoolPtr() = default;
    PoolPtr(T* entry) { m_handle = entry == nullptr ? SlotTable::Handle{} : entry->ReferenceHandle(); }  // NOLINT
    PoolPtr& operator=(T* entry) { return *this = PoolPtr(entry); }
    T* Get() const { return static_cast<T*>(ObjectReferenceTable().Resolve(m_handle)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_handle = {}; }
    friend bool operator==(const PoolPtr& a, const T* b) { return a.Get() == b; }

private:
    SlotTable::Handle m_handle;
};

// What a referenced thing keeps: its slot, made on first use and freed by
// Release. Object and the pool entries embed one.
class ReferenceSlot {
public:
    ReferenceSlot() = default;
    // Copies and moves never share a slot: a clone is a new object.
    ReferenceSlot(const ReferenceSlot&) {}
    ReferenceSlot& operator=(const ReferenceSlot&) { return *this; }
    ~ReferenceSlot() { Release(); }

    SlotTable::Handle Handle(void* owner) {
        if (m_handle.slot == 0) m_handle = ObjectReferenceTable().Allocate(owner);
        return m_handle;
    }
    void Release() {
        if (m_handle.slot == 0) return;
        ObjectReferenceTable().Free(m_handle.slot);
        m_handle = {};
    }

private:
    SlotTable::Handle m_handle;
};
