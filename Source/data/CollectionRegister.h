#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/CheckedPtr.h"
#include "engine/System.h"

class Object;

// The object collections of Assets/Collections, read once at start. The
// groups stay disabled for the whole run; the editor copies them into levels.
class CollectionRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/Collections";

    explicit CollectionRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    void SetFolder(const std::string& folder) { m_folder = folder; }

    // Every live collection (type 0) or every one of that object type, in
    // name order. The list stays valid until the next call.
    const std::vector<Object*>& GetCollections(int32_t type);
    // The collection of that name, or null.
    Object* Find(const std::string& name) const;
    const std::map<std::string, ObjectPtr<Object>>& Collections() const { return m_collections; }

private:
    std::string m_folder = kFolder;
    std::map<std::string, ObjectPtr<Object>> m_collections;
    // The last answer, made afresh from the live references on every call.
    std::vector<Object*> m_result;
};
