#include "objects/ObjectManager.h"

#include <cassert>
#include <new>

#include "engine/MessageBus.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"

ObjectManager::ObjectManager(GameEngine& engine) : System(engine), m_pool(sizeof(void*), kElementsPerBlock) {}

// Objects still alive when the engine goes away (Shutdown never ran) are
// destroyed quietly: the other systems may already have let go of them.
ObjectManager::~ObjectManager() {
    if (m_head == nullptr) return;
    Object* object = m_head->m_next;
    while (object != m_tail) {
        Object* next = object->m_next;
        DestroyInPlace(object);
        object = next;
    }
    DestroyInPlace(m_head);
    DestroyInPlace(m_tail);
}

void ObjectManager::Init() { StartList(); }

void ObjectManager::StartList() {
    if (m_head != nullptr) return;
    m_pool.SetElementSize({ObjectFactory::LargestObjectSize()});
    // The sentinels are plain objects used only for their links.
    m_head = new (m_pool.Allocate()) Object(Engine());
    m_tail = new (m_pool.Allocate()) Object(Engine());
    m_head->m_flags = 0;
    m_tail->m_flags = 0;
    m_head->m_previous = nullptr;
    m_head->m_next = m_tail;
    m_tail->m_previous = m_head;
    m_tail->m_next = nullptr;
    m_count = 0;
    m_deadQueue.reserve(kDeadQueueReserve);
}

Object* ObjectManager::First() const { return m_head != nullptr ? m_head->m_next : nullptr; }

void ObjectManager::DestroyInPlace(Object* object) {
    object->~Object();
    m_pool.Release(object);
}

Object* ObjectManager::CreateObject(int32_t type) {
    const ObjectFactory::Row* row = ObjectFactory::Find(type);
    if (row == nullptr) return nullptr;
    StartList();
    Object* object = row->build(m_pool.Allocate(), Engine());

    // The other systems see the object before it is linked.
    auto created = MakeMessage<MsgObjectCreated>();
    created.object = object;
    Broadcast(created);

    object->m_previous = m_tail->m_previous;
    object->m_next = m_tail;
    m_tail->m_previous->m_next = object;
    m_tail->m_previous = object;
    ++m_count;
    // The dead queue keeps room for every object there is, grown as they
    // come: a level clear kills them all, and growing it then would make
    // large requests of an allocator that is still merging what the level's
    // load freed (hundreds of thousands of document nodes).
    if (m_deadQueue.capacity() < static_cast<std::size_t>(m_count)) {
        m_deadQueue.reserve(2 * static_cast<std::size_t>(m_count));
    }
    return object;
}

void ObjectManager::Reap() {
    // A destructor never kills, so the queue does not grow while it is reaped.
    for (Object* object : m_deadQueue) {
        object->m_previous->m_next = object->m_next;
        object->m_next->m_previous = object->m_previous;
        --m_count;
        DestroyInPlace(object);
    }
    m_deadQueue.clear();
}

void ObjectManager::Update(float) {
    // The answers of this frame may name objects about to be reaped.
    m_answersInUse = 0;
    Reap();
}

void ObjectManager::Shutdown() {
    if (m_head == nullptr) return;
    for (Object* object = m_head->m_next; object != m_tail; object = object->m_next) object->Kill();
    Update(0.0f);
    m_answers.clear();
    DestroyInPlace(m_head);
    DestroyInPlace(m_tail);
    m_head = nullptr;
    m_tail = nullptr;
}

void ObjectManager::ClearLevel() {
    auto clearing = MakeMessage<MsgLevelClearing>();
    Broadcast(clearing);
    if (m_head == nullptr) return;
    // Room for every kill at once (made as the objects came; see
    // CreateObject), so the kills never grow the queue.
    m_deadQueue.reserve(m_deadQueue.size() + static_cast<std::size_t>(m_count));
    for (Object* object = m_head->m_next; object != m_tail; object = object->m_next) {
        if (!object->m_persistent && !object->m_disabled) object->Kill();
    }
}

std::vector<Object*>& ObjectManager::NewAnswer() {
    if (m_answersInUse == m_answers.size()) m_answers.emplace_back();
    std::vector<Object*>& answer = m_answers[m_answersInUse++];
    answer.clear();
    // Even an empty answer is a real array.
    answer.reserve(1);
    return answer;
}

std::span<Object*> ObjectManager::ListObjectsOfType(int32_t type) {
    std::vector<Object*>& answer = NewAnswer();
    for (Object* object = First(); object != nullptr && object != m_tail; object = object->m_next) {
        if (object->m_type == type) answer.push_back(object);
    }
    return answer;
}

std::span<Object*> ObjectManager::ListAllObjects() {
    std::vector<Object*>& answer = NewAnswer();
    answer.reserve(static_cast<std::size_t>(m_count));
    for (Object* object = First(); object != nullptr && object != m_tail; object = object->m_next) {
        answer.push_back(object);
    }
    return answer;
}

void ObjectManager::ClearCulledFlags() {
    for (Object* object = First(); object != nullptr && object != m_tail; object = object->m_next) {
        object->SetFlag(ObjectFlags::Culled, false);
    }
}

void ObjectManager::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgCreateObject: {
            auto& m = As<MsgCreateObject>(message);
            if (Object* object = CreateObject(m.type)) m.object = object;
            break;
        }
        case MsgObjectKilled:
            m_deadQueue.push_back(As<MsgObjectKilled>(message).object);
            break;
        case MsgGetObjectsOfType: {
            auto& m = As<MsgGetObjectsOfType>(message);
            std::span<Object*> answer = ListObjectsOfType(m.type);
            m.objects = answer.data();
            m.count = static_cast<int32_t>(answer.size());
            break;
        }
        case MsgClearLevel:
            ClearLevel();
            break;
        case MsgGetAllObjects: {
            auto& m = As<MsgGetAllObjects>(message);
            std::span<Object*> answer = ListAllObjects();
            m.objects = answer.data();
            m.count = static_cast<int32_t>(answer.size());
            break;
        }
        case MsgGetObjectManager:
            As<MsgGetObjectManager>(message).manager = this;
            break;
        case MsgSetEditorMode:
            if (As<MsgSetEditorMode>(message).on != 0) ClearCulledFlags();
            break;
        default:
            break;
    }
}
