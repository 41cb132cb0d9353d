/*
 * Builds the editor's five tweak bars, answers their buttons and carries panel edits into the
 * current level. The build methods append to m_bars and other methods find a bar by its position
 * there, so the bars must be built in the order tools, levels, parameters, music, name. Button
 * callbacks are static and get back a raw pointer, either to the editor or to a heap record owned
 * by one of the button vectors. SetParameters, AddLevel and SetMusic show a panel and raise a
 * flag; PanelStep reads those flags with the mouse-release bits, moves the values and closes the
 * panels. Tool presets change the visible mark of the tool buttons and then refresh the bar.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "characters/Character.h"
#include "editor/InputFlags.h"
#include "editor/LevelEditor.h"
#include "editor/Tool.h"
#include "engine/Audio.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "platform/BarLayer.h"

namespace {

// "Art/Prop" gives {"Art", "Prop"}. A path without a slash comes back as one part and an empty
// path as one empty part, so the result has at least one element and callers may use back()
// unchecked.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Gives the same text as the last part from SplitPath, without building the vector.
std::string ShortName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The tool preset name lists: art and lights, land, and the gameplay tools.
const std::vector<std::string> kArtNames = {"Prop", "Edge", "Collection", "Directional", "Point", "Spot"};
const std::vector<std::string> kLandNames = {"Land", "LandSet"};
// Tools whose short name is missing here count as gameplay tools in CycleToolPreset, so a new art
// or land tool has to be listed here to stay out of that group.
const std::vector<std::string> kNotGameplay = {"Prop", "Directional", "Point", "Spot", "Land", "Edge", "LandSet"};

}  // namespace

TweakBar* LevelEditor::AddBar(const char* name) {
    auto bar = std::make_unique<TweakBar>();
    // The index the new bar gets in m_bars is the one used elsewhere as a literal: 0 tools, 1
    // levels, 2 parameters, 3 music, 4 name. The returned pointer stays valid when the vector
    // grows, because the bars themselves live on the heap.
    bar->SetBar(bars::NewBar(name), name);
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

// ---- Bars ----------------------------------------------------------------------

void LevelEditor::AddToolButton(ToolButtonData& data) {
    TweakBar& bar = *m_bars[0];
    const std::vector<std::string> parts = SplitPath(data.tool->m_toolPath);
    const std::string& label = parts.back();
    // The bar keeps the address of data for the callback, so the record must outlive the button
    // and must not move.
    bars::AddButton(bar.GetBar(), label.c_str(), &LevelEditor::ToolButton, &data, "");
    // A tool without a group stops here. The size() - 2 below is unsigned and would wrap round for
    // a single part.
    if (parts.size() < 2) return;
    bar.SetGroup(label, parts[parts.size() - 2]);
    // The groups are linked from the inside out. For "A/B/C" the button C goes into B, then B is
    // nested in A, and at the end both A and B are folded shut.
    for (std::size_t i = parts.size() - 2; i > 0; --i) bar.NestGroup(parts[i], parts[i - 1]);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) bar.CloseGroup(parts[i]);
}

void LevelEditor::BuildToolsBar() {
    TweakBar* bar = AddBar("Tools");
    bar->SetSize(300, 380);
    bar->SetPosition(10, 10);
    bars::AddButton(bar->GetBar(), "PlaceCharacter", &LevelEditor::PlaceCharacter, this, "");
    bars::AddButton(bar->GetBar(), "SwitchCharacter", &LevelEditor::SwitchCharacter, this, "");
    bar->AddSeparator("ToolsBeg", nullptr);
    for (Tool* tool : m_toolBox.Tools()) {
        if (tool->m_hiddenFromToolsBar) continue;
        // The vector holds pointers, so a later push_back leaves the address of an earlier record
        // unchanged.
        m_toolButtons.push_back(std::make_unique<ToolButtonData>(ToolButtonData{tool, this}));
    }
    for (auto& data : m_toolButtons) AddToolButton(*data);
    bars::AddButton(bar->GetBar(), "SelectAll", &LevelEditor::SelectAll, this, "");
    bar->SetGroup("SelectAll", "SelectionBox");
    // Whether a type can be picked is known only from an object of that type, so one is created
    // per type, asked and killed again. Types that nobody creates get no checkbox.
    for (int32_t type = 4; type < ToolBox::kTypeCount; ++type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        Broadcast(create);
        Object* object = create.object;
        if (object == nullptr) continue;
        // Disabling a body also takes its pickable bit, so the bit is read first.
        const bool pickable = object->HasFlag(ObjectFlags::Pickable);
        object->SetDisabled(true);
        if (pickable) {
            std::string name = object->m_name;
            // An unnamed object is labelled by its factory class name, or by its type number when
            // there is no such name, so that the variable name stays distinct.
            if (name.empty()) {
                const ObjectFactory::Row* row = ObjectFactory::Find(type);
                name = row != nullptr && row->className != nullptr ? row->className : std::to_string(type);
            }
            const std::string variable = "Select-" + name;
            // The checkbox is bound straight to the tool box's filter slot for this type; a click
            // changes the filter with no callback in between.
            bars::AddVarRW(bar->GetBar(), variable.c_str(), bars::kTypeBool8, &m_toolBox.SelectFilter()[type], "");
            bar->SetGroup(variable, "SelectionBox");
            m_selectFilterNames.push_back(variable);
        }
        // Runs for pickable and other objects alike, so no probe object is left in the level.
        object->Kill();
    }
    bar->SetVisible(false);
}

void LevelEditor::AddLevelButtons() {
    TweakBar& bar = *m_bars[1];
    // The whole list is taken down before it is built again, so existing buttons are not added
    // twice. RemoveVar is also called for levels that have no button yet, as on the call from
    // BuildLevelsBar.
    for (auto& data : m_levelButtons) bar.RemoveVar(data->level->GetName());
    for (auto& data : m_levelButtons) {
        bars::AddButton(bar.GetBar(), data->level->GetName().c_str(), &LevelEditor::LevelButton, data.get(), "");
    }
}

void LevelEditor::BuildLevelsBar() {
    TweakBar* bar = AddBar("Levels");
    bar->SetSize(200, 120);
    // Placed below the tools bar, which must therefore exist and have its size and position. With
    // the values set in this file, x is 1160 - 200 = 960 and y is 10 + 380 + 7 = 397.
    bar->SetPosition(1160 - bar->Size(0), m_bars[0]->Position(1) + m_bars[0]->Size(1) + 7);
    bar->SetVisible(false);
    bars::AddVarRO(bar->GetBar(), "Level", bars::kTypeStdString, &m_levelName, "");
    bars::AddButton(bar->GetBar(), "SetStartLevel", &LevelEditor::SetStartLevel, this, "");
    bars::AddButton(bar->GetBar(), "SetParameters", &LevelEditor::SetParameters, this, "");
    bar->AddSeparator("LevelsBeg", nullptr);
    bars::AddButton(bar->GetBar(), "AddLevel", &LevelEditor::AddLevel, this, "");
    bar->AddSeparator("LevelsList", nullptr);
    auto manager = MakeMessage<MsgGetGameStateManager>();
    Broadcast(manager);
    // The fixed buttons above are already on the bar, so AddLevel still works without a list.
    if (manager.manager == nullptr) {
        ConsoleLine("LevelEditor", "no game-state manager answers; the level list is empty");
        return;
    }
    const std::vector<LevelState*>& states = manager.manager->States();
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string name = states[i]->GetName();
        // Skipped states still count in the index. With Splash, Menu and one level in that order,
        // the level's button stores index 2, which is what LevelButton compares and sends.
        if (name == "Splash" || name == "Menu") continue;
        m_levelButtons.push_back(
            std::make_unique<LevelButtonData>(LevelButtonData{this, states[i], static_cast<int32_t>(i)}));
    }
    AddLevelButtons();
}

void LevelEditor::BuildParametersBar() {
    TweakBar* bar = AddBar("Parameters");
    bar->SetPosition(585, 380);
    // The fields are bound to editor members, not to the level. SetParameters fills them and
    // PanelStep writes them back.
    bar->AddFloat("Minutes", &m_minutes, "w");
    bar->AddFloat("Seconds", &m_seconds, "w");
    bar->AddSeparator("ParametersTime", nullptr);
    bar->AddFloat("Zepaballs", &m_zepaballs, "w");
    bar->AddFloat("TotalZepaballs", &m_totalZepaballs, "r");
    bar->AddSeparator("ParametersBalls", nullptr);
    bar->AddFloat("Deaths", &m_deaths, "w");
    bar->AddSeparator("ParametersDeaths", nullptr);
    bars::AddVarRO(bar->GetBar(), "Music", bars::kTypeStdString, &m_music, "");
    bars::AddButton(bar->GetBar(), "SetMusic", &LevelEditor::SetMusic, this, "");
    bar->SetVisible(false);
}

void LevelEditor::BuildMusicBar() {
    TweakBar* bar = AddBar("Music");
    // Shares its place with the parameters bar; SetMusic, MusicButton and PanelStep show one of
    // the two and hide the other.
    bar->SetPosition(585, 380);
    auto audio = MakeMessage<MsgGetAudio>();
    Broadcast(audio);
    if (audio.audio != nullptr) {
        for (const auto& [name, entry] : audio.audio->GetSounds()) {
            // Sounds not marked as music are left out. The record holds its own copy of the name,
            // which also serves as the button label.
            if (entry.m_music != 0) m_musicButtons.push_back(std::make_unique<MusicButtonData>(MusicButtonData{this, name}));
        }
    }
    for (auto& data : m_musicButtons) {
        bars::AddButton(bar->GetBar(), data->track.c_str(), &LevelEditor::MusicButton, data.get(), "");
    }
    bar->SetVisible(false);
}

void LevelEditor::BuildNameBar() {
    TweakBar* bar = AddBar("Name");
    bar->SetPosition(585, 380);
    // Text arriving in m_newLevelName is the signal for PanelStep to create the level, so the
    // string has to be empty while nothing has been entered.
    bars::AddVarRW(bar->GetBar(), "LevelName", bars::kTypeStdString, &m_newLevelName, "");
    bar->SetVisible(false);
}

// ---- The panel step ------------------------------------------------------------

void LevelEditor::PanelStep() {
    using namespace InputFlags;
    const bool released = (m_inputFlags & (LeftMouseReleased | RightMouseReleased)) != 0;
    if (m_namingLevel) {
        // Releasing a mouse button cancels the naming. It is tested first, so a name that arrives
        // in the same step is dropped.
        if (released) {
            m_namingLevel = false;
            m_bars[4]->SetVisible(false);
            m_newLevelName.clear();
        } else if (!m_newLevelName.empty()) {
            std::string name = m_newLevelName;
            // The cast matters because toupper is undefined for negative char values. "cave"
            // becomes "Cave".
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            auto create = MakeMessage<MsgCreateLevel>();
            create.name = name.c_str();
            Broadcast(create);
            if (create.level == nullptr) {
                // The level manager said why; the panel stays open for another name.
                ConsoleLine("LevelEditor", "no level \"%s\" was made; type another name", name.c_str());
                // Without this the same refused name would be sent again on the next step.
                m_newLevelName.clear();
            } else {
                // The answer may be a level that already has a button, and a second record would
                // list it twice.
                const bool listed = std::any_of(m_levelButtons.begin(), m_levelButtons.end(),
                                                [&](const auto& data) { return data->level == create.level; });
                if (!listed) {
                    m_levelButtons.push_back(std::make_unique<LevelButtonData>(
                        LevelButtonData{this, create.level, create.level->GetIndex()}));
                    AddLevelButtons();
                }
                m_namingLevel = false;
                m_bars[4]->SetVisible(false);
                m_newLevelName.clear();
                // The view goes back to the flat camera before the level changes, as in
                // LevelButton.
                if (!m_flatCamera) SwitchView();
                m_levelName = create.level->GetName();
                auto go = MakeMessage<MsgGoToLevel>();
                go.value = create.level->GetIndex();
                Broadcast(go);
            }
        }
    }
    // Choosing music takes precedence over the parameters. m_editingParameters stays set
    // meanwhile, so one release returns from the music list to the parameters panel and a later
    // one closes that panel.
    if (m_choosingMusic) {
        if (released) {
            m_choosingMusic = false;
            m_bars[3]->SetVisible(false);
            m_bars[2]->SetVisible(true);
        }
    } else if (m_editingParameters) {
        auto current = MakeMessage<MsgGetCurrentLevel>();
        Broadcast(current);
        LevelState* level = current.level;
        // The current level can change while the panel is open. The name check keeps the old
        // level's values out of the new one.
        if (level != nullptr && level->GetName() == m_parametersLevel) {
            level->m_deathMedal = m_deaths;
            // The medal time is stored in seconds: 2 minutes and 30 seconds give 150.
            level->m_timeMedal = m_minutes * 60.0f + m_seconds;
            level->m_zepaballMedal = m_zepaballs;
        }
        // Tested after the write, so the values of the closing step still reach the level.
        if (released) {
            m_editingParameters = false;
            m_bars[2]->SetVisible(false);
        }
    }
}

// ---- Tool presets --------------------------------------------------------------

void LevelEditor::SetToolsVisible(bool show, const std::vector<std::string>& names) {
    for (auto& data : m_toolButtons) {
        // The list names the exceptions: these tools keep their present state and the others take
        // the value of show.
        if (std::find(names.begin(), names.end(), ShortName(data->tool->m_toolPath)) != names.end()) continue;
        data->visible = show;
    }
    RefreshToolGroups();
}

// A group shows while one of the buttons under it shows, so hiding one tool
// of a shared group ("Art/Fog") never hides its shown neighbours ("Art/Prop").
void LevelEditor::RefreshToolGroups() {
    TweakBar& bar = *m_bars[0];
    std::map<std::string, bool> groups;
    for (auto& data : m_toolButtons) {
        const std::vector<std::string> parts = SplitPath(data->tool->m_toolPath);
        bar.SetVarVisible(parts.back(), data->visible);
        // A new map entry starts as false and turns true with the first shown button under it.
        // Groups are keyed by their own name and not by the full path, so equal names on different
        // paths share one entry.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) groups[parts[i]] = groups[parts[i]] || data->visible;
    }
    for (const auto& [group, shown] : groups) bar.SetVarVisible(group, shown);
}

void LevelEditor::SetToolPreset(int preset) {
    m_toolPreset = preset;
    // The tool box holds its own preset, so both are set here to keep them in step.
    m_toolBox.SetToolPreset(preset);
}

void LevelEditor::CycleToolPreset() {
    // The cases below use m_bars[0], which does not exist before the panels are built.
    if (m_bars.empty()) return;
    std::vector<std::string> gameplay;
    for (auto& data : m_toolButtons) {
        const std::string name = ShortName(data->tool->m_toolPath);
        if (std::find(kNotGameplay.begin(), kNotGameplay.end(), name) == kNotGameplay.end()) gameplay.push_back(name);
    }
    // The presets run 0, 3, 2, 1 and back to 0: everything, gameplay tools, art and lights, land.
    // Each step builds on the visibility left by the one before, so the order of the cases cannot
    // be changed on its own.
    switch (m_toolPreset) {
        case 0:
            SetToolsVisible(false, gameplay);
            // RefreshToolGroups works from the tool paths, so the selection checkboxes need their
            // own call.
            m_bars[0]->SetVarVisible("SelectionBox", false);
            SetToolPreset(3);
            break;
        case 3:
            // Shows the tools the previous preset hid, then the next call hides what is not art.
            SetToolsVisible(true, gameplay);
            SetToolsVisible(false, kArtNames);
            SetToolPreset(2);
            break;
        case 2:
            SetToolsVisible(true, kArtNames);
            SetToolsVisible(false, kLandNames);
            SetToolPreset(1);
            break;
        default:
            // No name is in both lists, so a tool skipped by one call is shown by the other.
            SetToolsVisible(true, kLandNames);
            SetToolsVisible(true, kArtNames);
            SetToolsVisible(true, kLandNames);
            SetToolsVisible(true, gameplay);
            m_bars[0]->SetVarVisible("SelectionBox", true);
            SetToolPreset(0);
            break;
    }
}

// ---- Button callbacks ----------------------------------------------------------

void LevelEditor::PlaceCharacter(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    // Placing a character and using a tool exclude each other: the tool is stopped here, and
    // ToolButton ends the placing.
    editor->m_toolBox.StopCurrentTool();
    editor->m_placingCharacter = true;
    if (Character* player = editor->FetchPlayer()) player->Reset();
}

void LevelEditor::SwitchCharacter(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    Character* player = editor->FetchPlayer();
    const int32_t kind = player != nullptr ? player->GetType() : 0;
    // Kinds go round 1, 2, 3, 1. Without a player, or with another kind, the next is 1. Kinds 1, 2
    // and 3 go with camera types 4, 5 and 6.
    const int32_t next = kind == 1 ? 2 : kind == 2 ? 3 : 1;
    const int32_t cameraType = next == 2 ? 5 : next == 3 ? 6 : 4;
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = next;
    editor->Broadcast(change);
    // Fetched again after the broadcast, since the pointer from before may stand for the old
    // character.
    editor->m_player = editor->FetchPlayer();
    // Changes just the saved camera record, so that it names the new character; no camera is
    // switched here.
    editor->m_saved.type = cameraType;
    editor->m_saved.followed = editor->m_player.Get();
    if (Character* placed = editor->m_player.Get()) placed->Update(0.016f);
}

void LevelEditor::ToolButton(void* pairData) {
    auto* pair = static_cast<ToolButtonData*>(pairData);
    LevelEditor* editor = pair->editor;
    editor->EndCharacterPlacing();
    ToolBox& box = editor->m_toolBox;
    box.ClearGroup();
    // The old tool is stopped before the new one becomes current and is initialised. Pressing the
    // button of the tool in use therefore stops and restarts it.
    if (Tool* current = box.CurrentTool()) {
        current->StopGizmos();
        current->Stop();
    }
    box.SetCurrentTool(pair->tool);
    pair->tool->Init();
    box.DisarmSelection();
}

void LevelEditor::SelectAll(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    const uint8_t value = editor->m_selectAllToggle ? 1 : 0;
    // Fills the whole filter, including types without a checkbox. Presses alternate between on and
    // off, starting with on, whatever single checkboxes were changed in between.
    std::fill(editor->m_toolBox.SelectFilter(), editor->m_toolBox.SelectFilter() + ToolBox::kTypeCount, value);
    editor->m_selectAllToggle = !editor->m_selectAllToggle;
}

void LevelEditor::LevelButton(void* tripleData) {
    auto* triple = static_cast<LevelButtonData*>(tripleData);
    LevelEditor* editor = triple->editor;
    if (!editor->m_flatCamera) editor->SwitchView();
    auto current = MakeMessage<MsgGetCurrentLevel>();
    editor->Broadcast(current);
    // The level already in use is not loaded again, but the flat view has been restored by then.
    // With no current level the load goes ahead.
    if (current.level != nullptr && current.level->GetIndex() == triple->index) return;
    editor->m_levelName = triple->level->GetName();
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = triple->index;
    load.showWinScreen = 0;
    editor->Broadcast(load);
}

void LevelEditor::SetStartLevel(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    auto current = MakeMessage<MsgGetCurrentLevel>();
    editor->Broadcast(current);
    if (current.level == nullptr) {
        ConsoleLine("LevelEditor", "no level is loaded; the start level stays as it is");
        return;
    }
    auto write = MakeMessage<MsgWriteStartLevel>();
    write.level = current.level;
    editor->Broadcast(write);
}

void LevelEditor::SetParameters(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    auto current = MakeMessage<MsgGetCurrentLevel>();
    editor->Broadcast(current);
    LevelState* level = current.level;
    if (level == nullptr) {
        ConsoleLine("LevelEditor", "no level is loaded; there are no parameters to edit");
        return;
    }
    // Splits the time that PanelStep joins again: 150 seconds become 2 and 30. The seconds are
    // whole; a fraction is cut off.
    editor->m_minutes = std::floor(level->m_timeMedal / 60.0f);
    editor->m_seconds = static_cast<float>(static_cast<int>(level->m_timeMedal) % 60);
    editor->m_deaths = level->m_deathMedal;
    editor->m_zepaballs = level->m_zepaballMedal;
    editor->m_totalZepaballs = static_cast<float>(level->m_totalBallCount);
    editor->m_music = level->GetMusic().empty() ? "..." : level->GetMusic();
    // PanelStep compares this name with the current level before it writes, so it must be set
    // together with the values.
    editor->m_parametersLevel = level->GetName();
    editor->m_editingParameters = true;
    editor->m_bars[2]->SetVisible(true);
}

void LevelEditor::AddLevel(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    editor->m_bars[4]->SetVisible(true);
    // The creation itself happens in PanelStep once a name has arrived.
    editor->m_namingLevel = true;
}

void LevelEditor::SetMusic(void* editorData) {
    auto* editor = static_cast<LevelEditor*>(editorData);
    editor->m_bars[2]->SetVisible(false);
    editor->m_bars[3]->SetVisible(true);
    // m_editingParameters is left set, so that the parameters panel goes on working when the music
    // list closes.
    editor->m_choosingMusic = true;
}

void LevelEditor::MusicButton(void* pairData) {
    auto* pair = static_cast<MusicButtonData*>(pairData);
    LevelEditor* editor = pair->editor;
    auto current = MakeMessage<MsgGetCurrentLevel>();
    editor->Broadcast(current);
    // The track goes to the level at once; PanelStep copies just the medal values. m_music is then
    // updated for the panel's read-only line.
    if (current.level != nullptr) current.level->SetMusic(pair->track);
    editor->m_music = pair->track;
    editor->m_bars[2]->SetVisible(true);
    editor->m_bars[3]->SetVisible(false);
    editor->m_choosingMusic = false;
}
