#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "rendering/Texture.h"

// Stands in for the texture cache of Graphics, which answers only once its
// context exists: every path asked for gets a texture record of its own that
// carries the path and bare name, as a loaded texture does. The UI quads come
// from Graphics itself, which lends them without a context.
class FakeTextures {
public:
    explicit FakeTextures(GameEngine& engine) : m_engine(engine) { engine.Bus().Subscribe(this, &FakeTextures::Answer); }
    ~FakeTextures() { m_engine.Bus().Unsubscribe(this); }
    FakeTextures(const FakeTextures&) = delete;
    FakeTextures& operator=(const FakeTextures&) = delete;

    // Every path asked for, in order.
    std::vector<std::string> asked;

    Texture* Get(const std::string& path) {
        for (Texture& texture : m_textures) {
            if (texture.m_path == path) return &texture;
        }
        Texture& texture = m_textures.emplace_back();
        texture.m_path = path;
        texture.m_name = Texture::NameOf(path);
        return &texture;
    }

private:
    static void Answer(void* self, Message& message) {
        if (message.id != MsgGetTexture) return;
        auto* fake = static_cast<FakeTextures*>(self);
        auto& m = As<MsgGetTexture>(message);
        if (m.path == nullptr) return;
        fake->asked.push_back(m.path);
        m.texture = fake->Get(m.path);
    }

    GameEngine& m_engine;
    std::deque<Texture> m_textures;
};
