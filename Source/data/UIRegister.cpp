#include "data/UIRegister.h"

#include "data/AssetNames.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"

UIRegister::UIRegister(GameEngine& engine) : System(engine) {}

void UIRegister::Init() {
    for (const FolderEntry& entry : ScanFolder(m_folder)) {
        if (entry.isFolder || AssetExtension(entry.name) != "png") continue;
        const std::string path = JoinPath(m_folder, entry.name);
        auto get = MakeMessage<MsgGetTexture>();
        get.path = path.c_str();
        Broadcast(get);
        if (get.texture != nullptr) m_textures.push_back(Entry{path, get.texture});
    }
}

void UIRegister::HandleMessage(Message& message) {
    if (message.id == MsgGetUiRegister) As<MsgGetUiRegister>(message).ui = this;
}
