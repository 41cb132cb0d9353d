/*
 * Asks for one record per file of a folder at start and keeps the returned pointers under the
 * file's key. Users then look records up by message or take the whole register. The pointers are
 * plain ones that this code neither checks for liveness nor deletes, so the records must outlive
 * their use here.
 */
#include "data/RecordRegister.h"

#include "data/AssetNames.h"
#include "platform/FolderScan.h"

RecordRegister::RecordRegister(GameEngine& engine) : System(engine) {}

void RecordRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder) continue;
        const std::string name = FileKey(entry.name);
        auto read = MakeMessage<MsgReadRecord>();
        // Points into the local string, which lives until the end of this pass of the loop.
        read.name = name.c_str();
        Broadcast(read);
        // The first file of a name keeps it.
        if (read.record != nullptr) m_records.emplace(name, read.record);
    }
}

Record* RecordRegister::Find(const std::string& name) const {
    auto found = m_records.find(name);
    return found != m_records.end() ? found->second : nullptr;
}

void RecordRegister::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetRecordRegister:
            As<MsgGetRecordRegister>(message).records = this;
            break;
        case MsgFindRecord: {
            auto& m = As<MsgFindRecord>(message);
            // A null or unknown name clears the answer to null, whatever the sender had put there.
            m.record = m.name != nullptr ? Find(m.name) : nullptr;
            break;
        }
        default:
            break;
    }
}
