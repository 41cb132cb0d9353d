#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/DataTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/HandPad.h"
#include "engine/Message.h"
#include "engine/Window.h"
#include "logic/GameStateManager.h"

// The shipped folders a test plays with, copied into its scratch tree so the
// files the game writes (saves, levels, records) never touch the sources.
inline void CopyShippedFolders(const ScratchTree& scratch, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        std::filesystem::copy(std::string(ZEPALUNE_SOURCE_DIR) + "/" + folder, scratch.Path(folder),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

// Every model's shape file, at its place below the scratch root: shape files
// are read from the data root, and a model without its own stands on nothing.
inline void CopyShippedShapeFiles(const ScratchTree& scratch) {
    const std::string source = ZEPALUNE_SOURCE_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source + "/Assets")) {
        if (entry.path().filename() != "Shape.xml") continue;
        const std::string relative = std::filesystem::relative(entry.path(), source).string();
        std::filesystem::create_directories(std::filesystem::path(scratch.Path(relative)).parent_path());
        std::filesystem::copy_file(entry.path(), scratch.Path(relative), std::filesystem::copy_options::overwrite_existing);
    }
}

// The real engine started on the scratch tree: every frame 16 ms whatever the
// clock says, the pad the test holds, and a small frame the software renderer
// draws quickly.
inline void StartOnScratch(GameEngine& engine, const ScratchTree& scratch, RawPadState* pad) {
    engine.Init();
    engine.SetFixedFrameDt(0.016f);
    engine.GetWindow().SetPadSource(std::make_unique<HandPad>(pad));
    engine.GetSerializer().SetRootFolder(scratch.Path());
    engine.GetGameStateManager().SetRootFolder(scratch.Path());
    auto small = MakeMessage<MsgSetResolution>();
    small.width = 320;
    small.height = 200;
    engine.Bus().Broadcast(small);
}
