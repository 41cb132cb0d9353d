#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/System.h"

class Object;

// Owns every object: builds it by type id in a block of one pool, keeps it in
// a doubly linked live list in creation order, queues it when it dies and
// destroys it in place at its next update, in the order of death.
class ObjectManager : public System {
public:
    static constexpr std::size_t kElementsPerBlock = 128;
    static constexpr std::size_t kDeadQueueReserve = 200;

    explicit ObjectManager(GameEngine& engine);
    ~ObjectManager() override;

    void Init() override;
    // Reaps the dead queue; dt is not used.
    void Update(float dt) override;
    // Kills and reaps every object.
    void Shutdown() override;
    void HandleMessage(Message& message) override;

    // Builds, announces and links an object of the type id; null for an id
    // that builds nothing.
    Object* CreateObject(int32_t type);
    // Kills every object that is neither persistent nor disabled.
    void ClearLevel();
    // The linked objects (dead but unreaped ones included) in list order. An
    // answer stays valid until the next Update, whatever is asked in between,
    // so a caller may walk it while handlers it calls ask for lists too.
    std::span<Object*> ListObjectsOfType(int32_t type);
    std::span<Object*> ListAllObjects();
    void ClearCulledFlags();

    // The live list: from First() along Object::m_next until End().
    Object* First() const;
    Object* End() const { return m_tail; }
    int32_t Count() const { return m_count; }
    std::size_t DeadQueueSize() const { return m_deadQueue.size(); }
    const BlockPool& Pool() const { return m_pool; }

private:
    void StartList();
    void Reap();
    void DestroyInPlace(Object* object);
    std::vector<Object*>& NewAnswer();

    BlockPool m_pool;
    Object* m_head = nullptr;
    Object* m_tail = nullptr;
    int32_t m_count = 0;
    std::vector<Object*> m_deadQueue;
    // Answer arrays handed out since the last Update; reused, never shrunk.
    std::vector<std::vector<Object*>> m_answers;
    std::size_t m_answersInUse = 0;
};
