#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "logic/LevelState.h"
#include "objects/ObjectManager.h"
#include "world/ZepaPod.h"

// A scratch tree with an Assets/Levels folder and an engine (not started)
// whose object manager builds objects and whose Serializer works below the
// scratch folder. Restart() gives a fresh engine on the same files, so a
// level written by one engine is read by another with nothing left over.
class LevelFixture : public ::testing::Test {
public:
    LevelFixture() {
        std::filesystem::create_directories(scratch.Path("Assets/Levels"));
        Restart();
    }
    ~LevelFixture() override { Stop(); }

    void Restart() {
        Stop();
        engine = std::make_unique<GameEngine>();
        engine->GetSerializer().SetRootFolder(scratch.Path());
        engine->GetObjectManager().Init();
        engine->Bus().Subscribe(this, &LevelFixture::OnMessage);
    }

    Serializer& serializer() { return engine->GetSerializer(); }

    Object* Create(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        engine->Bus().Broadcast(create);
        return create.object;
    }
    template <class Kind>
    Kind* CreateAs(int32_t type) {
        return dynamic_cast<Kind*>(Create(type));
    }

    // The live objects of a type, in the manager's order.
    std::vector<Object*> OfType(int32_t type, bool withDisabled = true) {
        std::vector<Object*> found;
        ObjectManager& manager = engine->GetObjectManager();
        for (Object* o = manager.First(); o != nullptr && o != manager.End(); o = o->m_next) {
            if (o->GetType() == type && !o->IsDead() && (withDisabled || !o->m_disabled)) found.push_back(o);
        }
        return found;
    }
    template <class Kind>
    Kind* First(int32_t type) {
        std::vector<Object*> found = OfType(type);
        return found.empty() ? nullptr : dynamic_cast<Kind*>(found.front());
    }

    // Reads the level of that name into a new record; null when it failed.
    LevelState* Load(const std::string& name) {
        levels.push_back(std::make_unique<LevelState>(name));
        auto read = MakeMessage<MsgReadLevel>();
        read.level = levels.back().get();
        engine->Bus().Broadcast(read);
        return read.failed != 0 ? nullptr : levels.back().get();
    }
    bool Save(LevelState& level) {
        auto write = MakeMessage<MsgWriteLevel>();
        write.level = &level;
        engine->Bus().Broadcast(write);
        return write.failed == 0;
    }
    // A record of the name with an entry and an exit pod, as the editor
    // makes for a new level.
    LevelState& NewLevel(const std::string& name) {
        levels.push_back(std::make_unique<LevelState>(name));
        LevelState& level = *levels.back();
        level.m_entryPod = CreateAs<ZepaPod>(ObjectType::ZepaPod);
        level.m_entryPod->m_entryPod = true;
        level.m_entryPod->m_characterKind = 2;
        level.m_exitPod = CreateAs<ZepaPod>(ObjectType::ZepaPod);
        level.m_exitPod->m_exitPod = true;
        return level;
    }
    std::string LevelText(const std::string& name) { return scratch.Read("Assets/Levels/" + name + ".xml"); }
    void WriteLevel(const std::string& name, const std::string& text) {
        scratch.Write("Assets/Levels/" + name + ".xml", text);
    }

    // Every message id seen since the last Restart, in order.
    std::vector<MessageId> seen;
    // Answers to the mode queries of a level read.
    uint8_t challengeMode = 0;
    uint8_t editorMode = 0;
    Object* returnPod = nullptr;
    std::function<void(Message&)> handler;

    ScratchTree scratch;
    std::unique_ptr<GameEngine> engine;
    std::vector<std::unique_ptr<LevelState>> levels;

private:
    void Stop() {
        if (!engine) return;
        engine->Bus().Unsubscribe(this);
        engine->GetObjectManager().Shutdown();
        engine.reset();
        seen.clear();
    }
    static void OnMessage(void* self, Message& message) {
        auto* fixture = static_cast<LevelFixture*>(self);
        fixture->seen.push_back(message.id);
        switch (message.id) {
            case MsgIsChallengeMode:
                As<MsgIsChallengeMode>(message).value = fixture->challengeMode;
                break;
            case MsgGetEditorMode:
                As<MsgGetEditorMode>(message).value = fixture->editorMode;
                break;
            case MsgFindReturnPod:
                As<MsgFindReturnPod>(message).object = fixture->returnPod;
                break;
            default:
                break;
        }
        if (fixture->handler) fixture->handler(message);
    }
};

// The smallest level file that starts: a light and the two pods.
inline std::string MinimalLevel(const std::string& name, const std::string& objects,
                                const std::string& globalsExtra = "") {
    return "<" + name +
           ">\n<Globals TimeMedal=\"30\">\n<Gravity x=\"0\" y=\"300\" z=\"0\"/>\n"
           "<Light Type=\"2\"><Object/><Model/><RigidBody/></Light>\n"
           "<Zepapod Type=\"2\"><Object/><Model/><RigidBody/></Zepapod>\n"
           "<Zepapod Type=\"2\"><Object/><Model/><RigidBody/></Zepapod>\n" +
           globalsExtra + "</Globals>\n<Objects>\n" + objects + "</Objects>\n</" + name + ">\n";
}

// An object element's blocks, with the object at x.
inline std::string Blocks(float x = 0.0f, const std::string& extra = "") {
    return "<Object><Position x=\"" + std::to_string(x) +
           "\" y=\"0\" z=\"0\" w=\"0\"/><Up x=\"0\" y=\"1\" z=\"0\" w=\"0\"/></Object><Model/><RigidBody/>" + extra;
}

// The first line where two texts differ, with both versions, for a readable
// failure of a byte-for-byte comparison.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            auto lineOf = [start](const std::string& text) {
                return text.substr(start, text.find('\n', start) - start);
            };
            return "line " + std::to_string(line) + ":\n  " + lineOf(a) + "\n  " + lineOf(b);
        }
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return a.size() == b.size() ? "no difference" : "one text is longer, from line " + std::to_string(line);
}
