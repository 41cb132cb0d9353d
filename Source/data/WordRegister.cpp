#include "data/WordRegister.h"

#include "data/AssetNames.h"
#include "platform/FolderScan.h"

WordRegister::WordRegister(GameEngine& engine) : System(engine) {}

void WordRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder || AssetExtension(entry.name) != "xml") continue;
        // The Serializer fills the listed word in place; a file that does not
        // read leaves it empty, still listed.
        Word& word = m_words.emplace_back();
        auto read = MakeMessage<MsgReadWord>();
        read.word = &word;
        read.fileName = entry.name.c_str();
        Broadcast(read);
        word.SetVisible(false);
    }
}

Word* WordRegister::Find(const std::string& name) {
    for (Word& word : m_words) {
        if (word.m_name == name) return &word;
    }
    return nullptr;
}

Word& WordRegister::Add(const Word& source) {
    Word& word = m_words.emplace_back();
    // The quads are shared, not copied.
    word.m_quads = source.m_quads;
    word.m_name = source.m_name;
    word.ComputeBounds(true);
    word.SetVisible(source.m_visible);
    return word;
}

void WordRegister::HandleMessage(Message& message) {
    switch (message.id) {
        case MsgGetWordRegister:
            As<MsgGetWordRegister>(message).words = this;
            break;
        case MsgFindWord: {
            auto& m = As<MsgFindWord>(message);
            if (m.name == nullptr) break;
            // Left as it was when no word has the name.
            if (Word* word = Find(m.name)) m.word = word;
            break;
        }
        case MsgAddWord: {
            auto& m = As<MsgAddWord>(message);
            if (m.word != nullptr) Add(*m.word);
            break;
        }
        default:
            break;
    }
}
