/*
 * Fills a name-keyed map at start by listing a folder and broadcasting one read message per file,
 * then keeping the object that comes back in it. The answering system must therefore be receiving
 * messages before Init runs. Later callers obtain the register through a message and query it
 * directly.
 */
#include "data/CollectionRegister.h"

#include "data/AssetNames.h"
#include "objects/Object.h"
#include "platform/FolderScan.h"

CollectionRegister::CollectionRegister(GameEngine& engine) : System(engine) {}

void CollectionRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder) continue;
        const std::string name = FileKey(entry.name);
        auto read = MakeMessage<MsgReadCollection>();
        // Borrows the local string's buffer, so name has to stay alive until the broadcast
        // returns.
        read.name = name.c_str();
        Broadcast(read);
        // If two files reduce to the same key, emplace keeps the first.
        if (read.collection != nullptr) m_collections.emplace(name, read.collection);
    }
}

const std::vector<Object*>& CollectionRegister::GetCollections(int32_t type) {
    // One vector serves all calls, so a reference from an earlier call shows the new answer.
    m_result.clear();
    for (const auto& [name, collection] : m_collections) {
        if (collection && (type == 0 || collection->GetType() == type)) m_result.push_back(collection.Get());
    }
    return m_result;
}

Object* CollectionRegister::Find(const std::string& name) const {
    auto found = m_collections.find(name);
    return found != m_collections.end() ? found->second.Get() : nullptr;
}

void CollectionRegister::HandleMessage(Message& message) {
    if (message.id == MsgGetCollectionRegister) As<MsgGetCollectionRegister>(message).collections = this;
}
