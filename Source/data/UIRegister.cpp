/*
 * Fills a list of UI images once from the PNG textures of one folder and hands itself to whoever
 * broadcasts a request for it.
 */
#include "data/UIRegister.h"

#include "data/AssetNames.h"

UIRegister::UIRegister(GameEngine& engine) : System(engine) {}

void UIRegister::Init() {
    ForEachPngTexture(*this, m_folder, [this](const std::string&, const std::string& path, Texture* texture) {
        m_textures.push_back(Entry{path, texture});
    });
}

void UIRegister::HandleMessage(Message& message) {
    if (message.id == MsgGetUiRegister) As<MsgGetUiRegister>(message).ui = this;
}
