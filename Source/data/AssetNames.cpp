/*
 * Lists a folder's png files and asks for each one's texture over the engine's message bus,
 * passing what it gets to the visitor.
 */
#include "data/AssetNames.h"

#include "engine/MessageBus.h"
#include "engine/System.h"
#include "platform/FolderScan.h"
#include "platform/Paths.h"

void ForEachPngTexture(const System& system, const std::string& folder,
                       const std::function<void(const std::string& name, const std::string& path, Texture*)>& visit) {
    for (const FolderEntry& entry : ScanFolder(folder)) {
        if (entry.isFolder || AssetExtension(entry.name) != "png") continue;
        const std::string path = JoinPath(folder, entry.name);
        auto get = MakeMessage<MsgGetTexture>();
        // The message only borrows this text, so the string has to stay alive until the broadcast
        // has returned.
        get.path = path.c_str();
        EngineBus(system.Engine()).Broadcast(get);
        if (get.texture != nullptr) visit(entry.name, path, get.texture);
    }
}
