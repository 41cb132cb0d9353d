#pragma once

#include <map>
#include <string>

#include "engine/System.h"

class Record;

// The recorded input tracks of Assets/Records, read once at start and found
// by name (the file name without its extension).
class RecordRegister : public System {
public:
    static constexpr const char* kFolder = "Assets/Records";

    explicit RecordRegister(GameEngine& engine);

    void Init() override;
    void HandleMessage(Message& message) override;

    // The folder listed by Init; tests point it at a scratch tree.
    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The record stored under the name, or null.
    Record* Find(const std::string& name) const;
    const std::map<std::string, Record*>& Records() const { return m_records; }

private:
    std::string m_folder = kFolder;
    std::map<std::string, Record*> m_records;
};
