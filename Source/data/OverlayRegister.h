#pragma once

#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/System.h"

class Overlay;

// The screens built from the files of Assets/Overlays at start, found by
// their object type id.
class OverlayRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/Overlays";

    explicit OverlayRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The first listed overlay of that type id, or null.
    Overlay* Find(int32_t type) const;
    // The listed overlays that are still alive.
    std::vector<Overlay*> Overlays() const;

private:
    std::string m_folder = kFolder;
    std::vector<ObjectPtr<Overlay>> m_overlays;
};
