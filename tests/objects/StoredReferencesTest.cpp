#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Every class that holds another game object stores an ObjectPtr, which reads
// null from the other's kill on, even after its pool block holds a new
// object. A raw pointer to an object kind as a data member is the fault this
// scan finds: it would read whatever object the pool put there next.

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(ZEPALUNE_SOURCE_DIR) / "Source";

// The raw links that stay, each for a reason:
// - message records live for one broadcast (engine/MessagePayloads.h, skipped
//   whole), and so do the request records below;
// - the object manager's live list and dead queue are the table every object
//   lives in: a node leaves them only when the manager destroys it;
// - an object's parent and children are that same tree: a child's kill takes
//   it off its parent's list and a parent's kill kills its children, so the
//   links never outlive either end;
// - a system's own registry, which the system leaves on the object's removal
//   message in the same broadcast (the renderer's draw lists, physics' body
//   lists and force registrations, the game logic's interactables), and the
//   records of one physics step;
// - a part that its owner makes and destroys with itself points back at it
//   (a shape's body, a renderable's model);
// - the serializer's copy of the object list lives for one load or save, and
//   the collection register's answer list is made afresh from its checked
//   references on every call.
const std::set<std::string> kAllowed = {
    "objects/Object.h: m_parent",
    "objects/Object.h: m_children",
    "objects/Object.h: m_previous",
    "objects/Object.h: m_next",
    "objects/ObjectManager.h: m_head",
    "objects/ObjectManager.h: m_tail",
    "objects/ObjectManager.h: m_deadQueue",
    "objects/PolygonCollection.h: templates",
    "physics/Rope.h: startBody",
    "physics/Rope.h: endBody",
    "rendering/Graphics.h: m_objects",
    "rendering/Graphics.h: m_lights",
    "physics/Physics.h: m_knownBodies",
    "physics/Physics.h: m_moving",
    "physics/Physics.h: m_static",
    "physics/Physics.h: m_ordered",
    "physics/Physics.h: m_chainBodies",
    "physics/Physics.h: m_removedDuringStep",
    "physics/ChainWaves.h: a",
    "physics/ChainWaves.h: b",
    "physics/ChainWaves.h: m_bodies",
    // A tool's answer lists for one selection box and one fetch, copied
    // before every walk and rebuilt on every call.
    "editor/Tool.h: m_objectsInBox",
    "editor/Tool.h: m_fetchedObjects",
    // The bodies whose contact lists may hold shapes since their last scrub;
    // Physics drops a body from it on its removal message.
    "physics/Physics.h: m_shapeHolders",
    "physics/ForceRegistry.h: body",
    "logic/GameLogic.h: m_interactables",
    "physics/Contact.h: bodyA",
    "physics/Contact.h: bodyB",
    "physics/ContactResolver.h: m_touched",
    "physics/ContactResolver.h: body",
    "physics/Shape.h: m_owner",
    "rendering/Renderable.h: m_owner",
    "data/Serializer.h: m_snapshot",
    "data/Serializer.h: m_linkCandidates",
    // The snapshot's objects that wait for a trigger id, dropped with it.
    "data/Serializer.h: waiter",
    "data/CollectionRegister.h: m_result",
    // The overlay list's answer to MsgGetOverlays, rebuilt on every call.
    "logic/GameLogic.h: m_overlayArray",
};

// Members still held raw that are to become ObjectPtr; this list only
// shrinks, and it is empty now.
const std::set<std::string> kNotYetChecked = {};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> Headers() {
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot)) {
        if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry.path());
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

// Object and every class that derives from it, found from the class heads.
std::set<std::string> ObjectKinds(const std::vector<std::filesystem::path>& headers) {
    static const std::regex kHead(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+(\w+))");
    std::vector<std::pair<std::string, std::string>> bases;
    for (const auto& header : headers) {
        const std::string text = ReadAll(header);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kHead); it != std::sregex_iterator(); ++it) {
            bases.push_back({(*it)[1].str(), (*it)[2].str()});
        }
    }
    std::set<std::string> kinds = {"Object"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [kind, base] : bases) {
            if (kinds.count(base) && kinds.insert(kind).second) grew = true;
        }
    }
    return kinds;
}

// "file: member" for every data member that holds a raw pointer to a kind,
// alone or in a container.
std::vector<std::string> RawKindMembers(const std::filesystem::path& header, const std::set<std::string>& kinds) {
    static const std::regex kMember(R"(^\s*(?:mutable\s+)?(?:const\s+)?(?:std::\w+<\s*)?(?:const\s+)?(\w+)\s*\*(?:\s*const)?\s*>?\s+(m_\w+|\w+)\s*(?:=[^;()]*|\{[^;()]*\})?;)");
    std::vector<std::string> found;
    const std::string name = std::filesystem::relative(header, kSourceRoot).generic_string();
    std::ifstream in(header);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, match, kMember)) continue;
        if (!kinds.count(match[1].str())) continue;
        found.push_back(name + ": " + match[2].str());
    }
    return found;
}

}  // namespace

TEST(StoredReferences, NoClassStoresARawPointerToAnotherObject) {
    const std::vector<std::filesystem::path> headers = Headers();
    const std::set<std::string> kinds = ObjectKinds(headers);
    ASSERT_GT(kinds.size(), 90u);
    std::string faults;
    for (const auto& header : headers) {
        if (header.filename() == "MessagePayloads.h") continue;
        for (const std::string& member : RawKindMembers(header, kinds)) {
            if (!kAllowed.count(member) && !kNotYetChecked.count(member)) faults += member + "\n";
        }
    }
    EXPECT_EQ(faults, "") << "store these as ObjectPtr<T>";
}

TEST(StoredReferences, TheScanFindsEveryFormOfARawMember) {
    const std::filesystem::path scratch = std::filesystem::path(ZEPALUNE_BINARY_DIR) / "StoredReferencesScan";
    std::filesystem::create_directories(scratch);
    const std::filesystem::path probe = scratch / "Probe.h";
    std::ofstream(probe) << "    Object* m_one = nullptr;\n"
                            "    std::vector<Trigger*> m_many;\n"
                            "    const ZepaPod* m_pod{};\n"
                            "    ObjectPtr<Object> m_checked;\n"
                            "    Texture* m_texture = nullptr;\n"
                            "    Object* Find(int id);\n";
    const std::set<std::string> kinds = {"Object", "Trigger", "ZepaPod"};
    std::vector<std::string> found;
    for (const std::string& member : RawKindMembers(probe, kinds)) found.push_back(member.substr(member.find(": ") + 2));
    EXPECT_EQ(found, (std::vector<std::string>{"m_one", "m_many", "m_pod"}));
}
