/*
 * Broadcasts one read message per file of a folder at start and lists the overlays that come back,
 * in the order the files were scanned. Lookups walk that list by type id, either directly or
 * through a message. The list holds checked references, so dead entries are skipped at query time,
 * not removed.
 */
#include "data/OverlayRegister.h"

#include "platform/FolderScan.h"
#include "screens/Overlay.h"

OverlayRegister::OverlayRegister(GameEngine& engine) : System(engine) {}

void OverlayRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder) continue;
        // The Serializer is handed the name as listed, extension and all.
        auto read = MakeMessage<MsgReadOverlay>();
        read.fileName = entry.name.c_str();
        Broadcast(read);
        if (read.overlay != nullptr) m_overlays.push_back(read.overlay);
    }
}

Overlay* OverlayRegister::Find(int32_t type) const {
    for (const ObjectPtr<Overlay>& overlay : m_overlays) {
        // Liveness is tested first because GetType would otherwise be called through a dead
        // reference.
        if (overlay && overlay->GetType() == type) return overlay.Get();
    }
    return nullptr;
}

std::vector<Overlay*> OverlayRegister::Overlays() const {
    std::vector<Overlay*> live;
    for (const ObjectPtr<Overlay>& overlay : m_overlays) {
        if (overlay) live.push_back(overlay.Get());
    }
    return live;
}

void OverlayRegister::HandleMessage(Message& message) {
    if (message.id == MsgGetOverlay) {
        auto& m = As<MsgGetOverlay>(message);
        // The answer is overwritten even on a miss, so a type without a live overlay yields null.
        m.overlay = Find(m.type);
    }
}
