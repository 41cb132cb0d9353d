/*
 * Collects the PNG textures of a folder at start and answers requests for them by bare name.
 * Requests by message go through Find, and a miss leaves the message's texture untouched, so a
 * sender can preset its own default. Names that miss are remembered to keep the console quiet on
 * repeats.
 */
#include "data/ParticleRegister.h"

#include "data/AssetNames.h"
#include "engine/Console.h"

namespace {
constexpr std::size_t kPngSuffixLength = 4;  // ".png"
}

ParticleRegister::ParticleRegister(GameEngine& engine) : System(engine) {}

void ParticleRegister::Init() {
    ForEachPngTexture(*this, m_folder, [this](const std::string& name, const std::string&, Texture* texture) {
        // Relies on the name ending in ".png": "spark.png" has 9 characters, so the first 5,
        // "spark", are kept.
        m_textures.push_back(Entry{name.substr(0, name.size() - kPngSuffixLength), texture});
    });
}

Texture* ParticleRegister::Find(const std::string& name) const {
    for (const Entry& entry : m_textures) {
        if (entry.name == name) return entry.texture;
    }
    return nullptr;
}

void ParticleRegister::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetParticleRegister:
            As<MsgGetParticleRegister>(message).particles = this;
            break;
        case MsgGetParticleEffect: {
            // Unknown names leave the answer as it was.
            auto& m = As<MsgGetParticleEffect>(message);
            // Find takes a std::string, which must not be built from a null pointer.
            if (m.name == nullptr) break;
            if (Texture* texture = Find(m.name)) {
                m.texture = texture;
            } else if (m_reported.insert(m.name).second) {
                // Reached once per name, as insert reports true just for a new one; "%.200s" caps
                // a long name.
                ConsoleLine("Particles", "No particle texture named \"%.200s\" in %s; the effect draws with the default texture",
                            m.name, m_folder.c_str());
            }
            break;
        }
        default:
            break;
    }
}
