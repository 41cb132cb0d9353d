#include "data/ParticleRegister.h"

#include "data/AssetNames.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"

namespace {
constexpr std::size_t kPngSuffixLength = 4;  // ".png"
}

ParticleRegister::ParticleRegister(GameEngine& engine) : System(engine) {}

void ParticleRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder || AssetExtension(entry.name) != "png") continue;
        const std::string path = JoinPath(m_folder, entry.name);
        auto get = MakeMessage<MsgGetTexture>();
        get.path = path.c_str();
        Broadcast(get);
        if (get.texture == nullptr) continue;
        m_textures.push_back(Entry{entry.name.substr(0, entry.name.size() - kPngSuffixLength), get.texture});
    }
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
            if (m.name == nullptr) break;
            if (Texture* texture = Find(m.name)) m.texture = texture;
            break;
        }
        default:
            break;
    }
}
