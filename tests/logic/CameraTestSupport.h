/*
 * Drives the camera switch through bus messages and reads back the resulting camera. Characters
 * made here go into a list that the spy's handler searches, so a test creates its character before
 * the switch asks for one.
 */
#pragma once

#include <cmath>

#include "characters/Character.h"
#include "logic/CameraSwitch.h"
#include "logic/GameLogic.h"
#include "objects/ObjectFixture.h"
#include "rendering/Camera.h"

// An engine that is constructed but not started, with its camera switch
// ready and a bus spy that can answer the character queries.
class CameraFixture : public ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        Switch().Init();
        // The list is read at each query, so characters added after SetUp are found too.
        Spy().m_handler = [this](Message& message) {
            if (message.id != MsgGetCharacter) return;
            auto& query = As<MsgGetCharacter>(message);
            for (Character* character : m_characters) {
                // The loop runs on after a match: with two characters of one kind, the later one
                // answers. Without a match the query stays unchanged.
                if (character != nullptr && character->GetType() == query.kind) query.character = character;
            }
        };
    }

    void TearDown() override {
        // Reverse order of SetUp, since Switch() is reached through the fixture's engine.
        Switch().Shutdown();
        ObjectFixture::TearDown();
    }

    CameraSwitch& Switch() { return Engine().GetGameLogic().GetCameraSwitch(); }

    // A character of the kind that MsgGetCharacter answers.
    template <class Kind>
    Kind* MakeCharacter(int32_t type) {
        auto* character = CreateAs<Kind>(type);
        m_characters.push_back(character);
        return character;
    }

    void SwitchTo(int32_t type, float x = 0.0f, float y = 0.0f, float z = 0.0f, float speed = 0.0f,
                  Object* target = nullptr) {
        auto setup = MakeMessage<MsgSwitchCamera>();
        setup.x = x;
        setup.y = y;
        setup.z = z;
        setup.speed = speed;
        setup.target = target;
        setup.cameraType = type;
        Engine().Bus().Broadcast(setup);
    }

    Camera* RenderCamera() {
        auto query = MakeMessage<MsgGetCamera>();
        Engine().Bus().Broadcast(query);
        return query.camera;
    }

    // One NaN or infinity among the 16 elements fails the view.
    static bool ViewIsFinite(const Camera& camera) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (!std::isfinite(camera.m_viewMatrix(row, column))) return false;
            }
        }
        return true;
    }

    // Plain pointers in creation order; the list deletes nothing.
    std::vector<Character*> m_characters;
};
