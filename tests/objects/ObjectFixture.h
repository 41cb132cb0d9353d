#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/GameEngine.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"

// A bus listener that records every message id it sees and lets a test
// answer queries or react to announcements.
class BusSpy {
public:
    explicit BusSpy(GameEngine& engine) : m_bus(engine.Bus()) { m_bus.Subscribe(this, &BusSpy::OnMessage); }
    ~BusSpy() { m_bus.Unsubscribe(this); }

    int Count(MessageId id) const {
        int count = 0;
        for (MessageId seen : m_ids) count += seen == id ? 1 : 0;
        return count;
    }

    std::vector<MessageId> m_ids;
    std::vector<Object*> m_killed;
    std::vector<void*> m_destroyedRenderables;
    std::function<void(Message&)> m_handler;

private:
    static void OnMessage(void* listener, Message& message) {
        auto* spy = static_cast<BusSpy*>(listener);
        spy->m_ids.push_back(message.id);
        if (message.id == MsgObjectKilled) spy->m_killed.push_back(As<MsgObjectKilled>(message).object);
        if (message.id == MsgDestroyRenderable) {
            spy->m_destroyedRenderables.push_back(As<MsgDestroyRenderable>(message).renderable);
        }
        if (spy->m_handler) spy->m_handler(message);
    }

    MessageBus& m_bus;
};

// Answers the two queries a mouse ray is made of: the camera's position and
// the cursor's direction. True when the message was one of them.
inline bool AnswerPickRay(Message& message, const Vector3& eye, const Vector3& direction) {
    auto fill = [](auto& answer, const Vector3& v) {
        answer.x = v.x;
        answer.y = v.y;
        answer.z = v.z;
    };
    if (message.id == MsgGetCursor) fill(As<MsgGetCursor>(message), direction);
    if (message.id == MsgGetCameraPosition) fill(As<MsgGetCameraPosition>(message), eye);
    return message.id == MsgGetCursor || message.id == MsgGetCameraPosition;
}

// An engine that is constructed but not started: its object manager and game
// logic work without a window.
class ObjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = std::make_unique<GameEngine>();
        Manager().Init();
        m_spy = std::make_unique<BusSpy>(*m_engine);
    }

    void TearDown() override {
        m_spy.reset();
        Manager().Shutdown();
        m_engine.reset();
    }

    ObjectManager& Manager() { return m_engine->GetObjectManager(); }
    GameEngine& Engine() { return *m_engine; }
    BusSpy& Spy() { return *m_spy; }

    Object* Create(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        m_engine->Bus().Broadcast(create);
        return create.object;
    }

    template <class Kind>
    Kind* CreateAs(int32_t type) {
        return dynamic_cast<Kind*>(Create(type));
    }

    bool IsLinked(const Object* object) {
        for (Object* o = Manager().First(); o != Manager().End(); o = o->m_next) {
            if (o == object) return true;
        }
        return false;
    }

    std::unique_ptr<GameEngine> m_engine;
    std::unique_ptr<BusSpy> m_spy;
};
