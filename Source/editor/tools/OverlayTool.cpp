/*
 * Edits a screen's images, number patches, words, sounds and animation settings through the tweak
 * bars. Image variables point straight at the quads, while patches and words are edited through
 * records, which are snapshots that ApplyValues compares with the real element and carries over
 * when they differ. The bar holds raw addresses of quads and records, so whenever elements are
 * added or removed the records are rebuilt first and the element variables right after.
 * InitNewObject and Select load this state, ApplyValues applies it, and Stop clears it. Destroy
 * boxes are only requests, which ApplyValues carries out outside the bar's own callback.
 */
#include "editor/tools/OverlayTool.h"

#include <algorithm>
#include <array>

#include "data/UIRegister.h"
#include "data/WordRegister.h"
#include "editor/InputFlags.h"
#include "engine/Console.h"
#include "engine/SoundEntry.h"
#include "platform/BarLayer.h"
#include "rendering/Graphics.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "screens/NumberPatch.h"
#include "screens/Overlay.h"
#include "screens/Word.h"

namespace {

// A new Word's letters: their spacing and their size.
constexpr float kLetterSpacing = 30.0f;
constexpr float kLetterWidth = 30.0f;
constexpr float kLetterHeight = 50.0f;

// The part of an element's name after its first '/', and the part before.
std::string ElementShortName(const std::string& name) {
    // For "Pause/Title" this gives "Title" and ElementGroup gives "Pause". Only the first slash
    // counts, so "A/B/C" splits into "A" and "B/C", and a name without a slash is its own group.
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
std::string ElementGroup(const std::string& name) {
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? name : name.substr(0, slash);
}

// The index is the slot that ChooseSound stores, and OnAssetChosen lists the screen's sound names
// in this same order: button transition, button press, start.
const char* const kSoundButtons[] = {"SelectButtonChangeSound", "SelectButtonPressSound", "SelectStartSound"};

}  // namespace

OverlayTool::OverlayTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input) : Tool(engine, cursor, input) {
    m_toolPath = "Overlay";
    m_objectType = ObjectType::Overlay;
}

Overlay* OverlayTool::EditedOverlay() const { return dynamic_cast<Overlay*>(CurrentObject()); }

// ---- Bars ----------------------------------------------------------------------

void OverlayTool::BuildBars() {
    Tool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    const struct {
        const char* name;
        float* value;
        int minimum;
        float step;
    } settings[] = {{"PulseFrequency", &m_pulseFrequency, 0, 0.1f},     {"PulseAmplitude", &m_pulseAmplitude, 1, 0.1f},
                    {"SquishFrequency", &m_squishFrequency, 0, 0.1f},   {"SquishAmplitude", &m_squishAmplitude, 1, 0.1f},
                    {"SquishDamping", &m_squishDamping, 0, 0.001f},     {"TransitionDistance", &m_transitionDistance, 1, 0.0f},
                    {"TransitionSpeed", &m_transitionSpeed, 1, 0.0f},   {"TransitionDamping", &m_transitionDamping, 0, 0.001f}};
    for (const auto& setting : settings) {
        parameters->AddFloat(setting.name, setting.value, "w");
        parameters->SetMin(setting.name, setting.minimum);
        // A step of 0 in the table means that no step is set, as for the two transition values of
        // distance and speed.
        if (setting.step != 0.0f) parameters->SetStep(setting.name, setting.step);
    }

    Bar* buttons = m_bars[2]->GetBar();
    bars::AddButton(
        buttons, "HideAll",
        [](void* data) {
            auto* tool = static_cast<OverlayTool*>(data);
            if (Overlay* overlay = tool->EditedOverlay()) overlay->HideAll();
            // Just one of the two buttons is visible at a time; InitNewObject starts with
            // UnHideAll.
            tool->m_bars[2]->SetVarVisible("HideAll", false);
            tool->m_bars[2]->SetVarVisible("UnHideAll", true);
        },
        this, "");
    bars::AddButton(
        buttons, "UnHideAll",
        [](void* data) {
            auto* tool = static_cast<OverlayTool*>(data);
            if (Overlay* overlay = tool->EditedOverlay()) overlay->UnHideAll();
            tool->m_bars[2]->SetVarVisible("HideAll", true);
            tool->m_bars[2]->SetVarVisible("UnHideAll", false);
        },
        this, "");
    bars::AddButton(
        buttons, "CreateWord",
        [](void* data) {
            auto* tool = static_cast<OverlayTool*>(data);
            tool->ShowNameBar();
            tool->m_bars[2]->SetVarVisible("CreateWord", false);
        },
        this, "");
    bars::AddButton(
        buttons, "SetHudVisibility", [](void* data) { static_cast<OverlayTool*>(data)->ToggleElementBar(); }, this, "");
    bars::AddButton(
        buttons, "AddNumberPatch", [](void* data) { static_cast<OverlayTool*>(data)->AddNewNumberPatch(); }, this, "");
    bars::AddSeparator(buttons, "OverlaySoundBeg", "");
    bars::AddButton(
        buttons, kSoundButtons[0], [](void* data) { static_cast<OverlayTool*>(data)->ChooseSound(0); }, this, "");
    bars::AddButton(
        buttons, kSoundButtons[1], [](void* data) { static_cast<OverlayTool*>(data)->ChooseSound(1); }, this, "");
    bars::AddButton(
        buttons, kSoundButtons[2], [](void* data) { static_cast<OverlayTool*>(data)->ChooseSound(2); }, this, "");

    // The element bar: one button per UI image, then one per registered Word.
    TweakBar* elements = AddBar(GetShortName() + "UI");
    // The index is taken right after the bar is added, while it is still the last one. The SFX
    // bar's index below depends on the same timing.
    m_elementBarIndex = static_cast<int>(m_bars.size()) - 1;
    elements->SetColor(0);
    PlaceLeftOfParameters(*elements, *parameters);
    auto ui = MakeMessage<MsgGetUiRegister>();
    Broadcast(ui);
    if (ui.ui != nullptr) {
        for (const UIRegister::Entry& entry : ui.ui->Textures()) {
            // The bar buttons are given the addresses of these entries, so the whole list is
            // filled before the loop below makes the first button.
            if (entry.texture != nullptr) m_textureButtons.push_back({entry.texture, this});
        }
    }
    for (TextureButton& button : m_textureButtons) {
        const std::string label = button.texture->m_name;
        // Two images can have the same name but bar variables need distinct ones, so a taken name
        // is replaced by a free one and the original is shown as the label.
        const std::string name = elements->FreeName(label);
        bars::AddButton(
            elements->GetBar(), name.c_str(),
            [](void* data) {
                auto* entry = static_cast<TextureButton*>(data);
                entry->tool->AddImageOf(entry->texture);
            },
            &button, "");
        if (name != label) elements->SetLabel(name, label);
    }
    auto words = MakeMessage<MsgGetWordRegister>();
    Broadcast(words);
    if (words.words != nullptr) {
        // Only the name is kept. The Word is looked up again when its button is pressed, so no
        // button holds a pointer to a Word that has since gone.
        for (const Word& word : words.words->Words()) m_wordButtons.push_back({word.m_name, this});
    }
    AddWordButtons();
    elements->SetVisible(false);

    BuildSfxBar();
    m_sfxBarIndex = static_cast<int>(m_bars.size()) - 1;
    m_bars.back()->SetVisible(false);
    BuildNameBar();
}

void OverlayTool::AddWordButtons() {
    // Makes all the Word buttons anew instead of adding one, because each button holds the address
    // of its entry and a growing list may move its entries. ApplyName therefore calls this after
    // every addition.
    TweakBar* elements = ElementBar();
    if (elements == nullptr) return;
    for (const std::string& name : m_wordButtonNames) elements->RemoveVar(name);
    m_wordButtonNames.clear();
    for (WordButton& button : m_wordButtons) {
        const std::string name = elements->FreeName(button.name);
        const bool added = bars::AddButton(
            elements->GetBar(), name.c_str(),
            [](void* data) {
                auto* entry = static_cast<WordButton*>(data);
                auto find = MakeMessage<MsgFindWord>();
                find.name = entry->name.c_str();
                entry->tool->Broadcast(find);
                entry->tool->ApplyWordList(find.word);
            },
            &button, "");
        // Only names that were really added are remembered, as these are the ones the next call
        // removes.
        if (!added) continue;
        if (name != button.name) elements->SetLabel(name, button.name);
        m_wordButtonNames.push_back(name);
    }
}

void OverlayTool::ToggleElementBar() {
    TweakBar* elements = ElementBar();
    if (elements == nullptr) return;
    const bool shown = elements->IsVisible();
    elements->SetVisible(!shown);
    // Remembers the user's choice, so that InitNewObject and CloseSoundChoice do not reopen a bar
    // that was closed by hand.
    m_elementBarHidden = shown;
}

// ---- Records and element variables -------------------------------------------------

OverlayTool::ElementRecord OverlayTool::WordRecord(Word& word, const std::string& name, std::list<Word>* owner) {
    // The record is a copy of the Word's numbers together with a pointer to the Word and to the
    // list that holds it. The sizes are half extents. The list is needed later because a Word is
    // removed differently when it belongs to a layer.
    ElementRecord record;
    record.name = name;
    record.position[0] = word.m_x;
    record.position[1] = word.m_y;
    record.position[2] = word.m_z;
    record.size[0] = word.m_halfWidth;
    record.size[1] = word.m_halfHeight;
    record.visible = word.m_visible;
    record.word = &word;
    record.owner = owner;
    return record;
}

void OverlayTool::RebuildPatchRecords() {
    // Clearing the records leaves the bar's variables pointing at entries that no longer exist, so
    // callers follow this with RebuildElementVariables before the bar is used again. The same
    // holds for RebuildWordRecords.
    m_patchRecords.clear();
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    for (NumberPatch& patch : overlay->m_numberPatches) {
        ElementRecord& record = m_patchRecords.emplace_back();
        record.name = patch.m_name;
        record.position[0] = patch.m_x;
        record.position[1] = patch.m_y;
        record.position[2] = patch.m_z;
        record.size[0] = patch.m_halfWidth;
        record.size[1] = patch.m_halfHeight;
        record.visible = patch.m_visible;
        record.patch = &patch;
    }
}

void OverlayTool::RebuildWordRecords() {
    // A layer's lines belong to the credits tool, which rebuilds them itself.
    m_wordRecords.remove_if([](const ElementRecord& record) { return !record.layerLine; });
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    auto firstLine = std::find_if(m_wordRecords.begin(), m_wordRecords.end(),
                                  [](const ElementRecord& record) { return record.layerLine; });
    // Inserting before the first layer line keeps the screen's own Words in their order and ahead
    // of the layer lines, and leaves the layer lines' records where they are in the list. If there
    // is no layer line the Words go to the end.
    for (Word& word : overlay->m_words) m_wordRecords.insert(firstLine, WordRecord(word, word.m_name, &overlay->m_words));
}

void OverlayTool::RefreshWordRecords() {
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    // Walks records and Words side by side, skipping layer lines, and overwrites each record in
    // place. The records keep their addresses, so the bar's variables stay valid and need no
    // rebuilding even when this runs each frame.
    auto record = m_wordRecords.begin();
    bool matched = true;
    for (Word& word : overlay->m_words) {
        while (record != m_wordRecords.end() && record->layerLine) ++record;
        // A missing record or a different name means that the set of Words has changed, so
        // updating in place no longer fits.
        if (record == m_wordRecords.end() || record->name != word.m_name) {
            matched = false;
            break;
        }
        *record = WordRecord(word, word.m_name, &overlay->m_words);
        ++record;
    }
    while (matched && record != m_wordRecords.end() && record->layerLine) ++record;
    // A record left over also forces a rebuild: with records A and B but only Word A, the walk
    // stops at B instead of the end.
    if (matched && record == m_wordRecords.end()) return;
    RebuildWordRecords();
    RebuildElementVariables();
}

void OverlayTool::AddElementVariables(const std::string& element, const std::array<float*, 3>& position,
                                      const std::array<float*, 2>& scale, bool* visible, bool* destroy) {
    // Adds seven variables for an element. "HUD/Score" gives PositionScoreX, Y and Z, ScaleScoreX
    // and Y, VisibleScore and DestroyScore, all in the group "HUD". The pointers are kept by the
    // bar, so what they point at must outlive the variables.
    TweakBar* parameters = m_bars[1].get();
    const std::string shortName = ElementShortName(element);
    const std::string group = ElementGroup(element);
    // Two elements of one short name (two screens' images named alike, two
    // layers' lines) each keep variables of their own under the shared label.
    auto add = [this, parameters, &group](const std::string& label, auto addVariable) {
        const std::string name = parameters->FreeName(label);
        addVariable(name.c_str());
        if (name != label) parameters->SetLabel(name, label);
        parameters->SetGroup(name, group);
        // The name actually used is stored, not the label, since RebuildElementVariables removes
        // the variables by it.
        m_elementNames.push_back(name);
    };
    const char* axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        float* value = position[static_cast<std::size_t>(i)];
        add("Position" + shortName + axes[i], [parameters, value](const char* name) { parameters->AddFloat(name, value, "w"); });
    }
    for (int i = 0; i < 2; ++i) {
        float* value = scale[static_cast<std::size_t>(i)];
        add("Scale" + shortName + axes[i], [parameters, value](const char* name) { parameters->AddFloat(name, value, "w"); });
    }
    add("Visible" + shortName, [parameters, visible](const char* name) { parameters->AddBool(name, visible, "w"); });
    add("Destroy" + shortName, [parameters, destroy](const char* name) { parameters->AddBool(name, destroy, "w"); });
}

void OverlayTool::AddRecordVariables(ElementRecord& record) {
    AddElementVariables(record.name, {&record.position[0], &record.position[1], &record.position[2]},
                        {&record.size[0], &record.size[1]}, &record.visible, &record.destroy);
}

void OverlayTool::RebuildElementVariables() {
    TweakBar* parameters = m_bars[1].get();
    // The old variables go before the overlay is checked, so a call without a screen simply
    // empties the list. Stop relies on this.
    for (const std::string& name : m_elementNames) parameters->RemoveVar(name);
    m_elementNames.clear();
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    // An image's variables edit the quad itself; its flag is the destroy
    // request.
    for (auto& [name, quad] : overlay->m_images) {
        if (quad == nullptr) continue;
        AddElementVariables(name, {&quad->m_x, &quad->m_y, &quad->m_depth}, {&quad->m_width, &quad->m_height},
                            &quad->m_visible, &quad->m_flag);
    }
    for (ElementRecord& record : m_patchRecords) AddRecordVariables(record);
    for (ElementRecord& record : m_wordRecords) AddRecordVariables(record);
}

// ---- Elements ------------------------------------------------------------------

UIQuad* OverlayTool::NewQuad(Texture* texture) {
    auto create = MakeMessage<MsgCreateUiQuad>();
    Broadcast(create);
    // Each quad comes from whoever answers the message, so callers have to expect null when
    // nothing was made.
    if (create.quad == nullptr) {
        ConsoleLine("OverlayTool", "%s could not make a UI image", m_toolPath.c_str());
        return nullptr;
    }
    create.quad->m_texture = texture;
    return create.quad;
}

void OverlayTool::AddImageOf(Texture* texture) {
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    UIQuad* quad = NewQuad(texture);
    if (quad == nullptr) return;
    overlay->AddImage(quad);
    RebuildElementVariables();
}

void OverlayTool::AddNewNumberPatch() {
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    NumberPatch patch;
    // The digits are added from '0' to '9', so an image's place in m_digits is its value: index 7
    // holds the 7.
    for (char digit = '0'; digit <= '9'; ++digit) {
        Texture* image = LetterImage(digit);
        if (image == nullptr) {
            ConsoleLine("OverlayTool", "the digit image \"%c\" is missing from Assets/UI; no number patch is added", digit);
            return;
        }
        patch.m_digits.push_back(image != nullptr ? NewQuad(image) : nullptr);
    }
    patch.SetPosition(0.0f, 0.0f, 0.0f);
    patch.SetSize(0.0f, 0.0f);
    overlay->AddNumberPatch(patch);
    // The records are taken from the screen's own patches after the addition, so they do not point
    // at the local patch, which ends with this function.
    RebuildPatchRecords();
    RebuildElementVariables();
}

void OverlayTool::ApplyWordList(Word* word) {
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    if (word == nullptr) {
        ConsoleLine("OverlayTool", "that Word is no longer registered; nothing is added");
        return;
    }
    // Adding can change the screen's list of Words, so the records and then the bar variables are
    // built again.
    overlay->AddWord(*word);
    RebuildWordRecords();
    RebuildElementVariables();
}

Texture* OverlayTool::LetterImage(char letter) const {
    auto ui = MakeMessage<MsgGetUiRegister>();
    Broadcast(ui);
    if (ui.ui == nullptr) return nullptr;
    // The whole file name has to match, including upper and lower case: 'A' finds "A.png" in any
    // folder but not "a.png". Either kind of slash ends the folder part, and the first match wins.
    const std::string file = std::string(1, letter) + ".png";
    for (const UIRegister::Entry& entry : ui.ui->Textures()) {
        const std::size_t slash = entry.path.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
        if (name == file) return entry.texture;
    }
    return nullptr;
}

void OverlayTool::ApplyName() {
    std::string name = m_typedName;
    // A space becomes an underscore, so "ROLL ON" is stored as "ROLL_ON" and needs an image called
    // "_.png" for the gap.
    std::replace(name.begin(), name.end(), ' ', '_');
    // Every letter needs its image before anything is made.
    std::vector<Texture*> letters;
    for (char letter : name) {
        Texture* image = LetterImage(letter);
        if (image == nullptr) {
            ConsoleLine("OverlayTool", "the Word \"%s\" is refused: Assets/UI has no image for \"%c\"; type another name",
                        name.c_str(), letter);
            // On a refusal the base ApplyName is not called and the CreateWord button is not
            // brought back, so the user can type another name.
            m_typedName.clear();
            return;
        }
        letters.push_back(image);
    }
    Tool::ApplyName();
    Word word;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        UIQuad* quad = NewQuad(letters[i]);
        if (quad == nullptr) continue;
        // Letters start at x 0 and stand 30 apart, so the third one is at 60. The index counts
        // letters and not quads, so a quad that could not be made leaves a gap instead of shifting
        // the rest.
        quad->m_x = kLetterSpacing * static_cast<float>(i);
        quad->m_y = 0.0f;
        quad->m_depth = 0.0f;
        quad->m_width = kLetterWidth;
        quad->m_height = kLetterHeight;
        word.m_quads.push_back(quad);
    }
    word.m_name = name;
    // The bounds cover the letters, so they are computed once all the quads are in place.
    word.ComputeBounds(true);
    auto add = MakeMessage<MsgAddWord>();
    // The Word is a local variable, so the pointers in this message and the next are good only
    // while they are being broadcast.
    add.word = &word;
    Broadcast(add);
    auto write = MakeMessage<MsgWriteWord>();
    write.word = &word;
    Broadcast(write);
    m_wordButtons.push_back({name, this});
    AddWordButtons();
    m_bars[2]->SetVarVisible("CreateWord", true);
}

// ---- Sounds --------------------------------------------------------------------

void OverlayTool::ChooseSound(int slot) {
    // Opens the SFX bar in place of the element bar and blocks selecting and right clicks, so that
    // clicks during the choice do not act on the level. CloseSoundChoice takes all of this back,
    // so every way out of the choice has to go through it.
    m_soundSlot = slot;
    if (TweakBar* elements = ElementBar()) elements->SetVisible(false);
    if (TweakBar* sfx = SfxBar()) sfx->SetVisible(true);
    SetSelectionBlocked(true);
    SetRightClickBlocked(true);
    m_choosingSound = true;
}

void OverlayTool::OnAssetChosen(SoundEntry* entry) {
    Overlay* overlay = EditedOverlay();
    if (overlay != nullptr && entry != nullptr && m_choosingSound) {
        // The entry is found by name: the SFX bar's button carries it.
        for (const SoundButton& button : m_soundButtons) {
            // The callback brings an entry but the screen stores a name, so each button's name is
            // looked up until one yields this very entry. If none does, the screen's sounds stay
            // as they were.
            auto sound = MakeMessage<MsgGetSound>();
            sound.name = button.name.c_str();
            Broadcast(sound);
            if (sound.sound != entry) continue;
            std::string* slots[] = {&overlay->m_buttonTransition, &overlay->m_buttonPress, &overlay->m_start};
            *slots[std::clamp(m_soundSlot, 0, 2)] = button.name;
            break;
        }
    }
    CloseSoundChoice();
}

void OverlayTool::CloseSoundChoice() {
    // Without an open choice nothing is touched. Stop calls this every time, and otherwise it
    // would lift blocks that this tool had not set.
    if (!m_choosingSound) return;
    SetSelectionBlocked(false);
    SetRightClickBlocked(false);
    // The element bar comes back only if the user had not closed it and the tool is still placing.
    if (TweakBar* elements = ElementBar(); elements != nullptr && !m_elementBarHidden && m_placing) {
        elements->SetVisible(true);
    }
    if (TweakBar* sfx = SfxBar()) sfx->SetVisible(false);
    m_choosingSound = false;
}

// ---- Objects -------------------------------------------------------------------

void OverlayTool::CreateObject() {
    auto registered = MakeMessage<MsgGetOverlay>();
    registered.type = m_objectType;
    Broadcast(registered);
    if (registered.overlay == nullptr) {
        // No screen of the type is registered: a new, empty one is edited,
        // and saving writes a file for it.
        Tool::CreateObject();
        return;
    }
    // The registered screen itself is edited, not a copy, so changes show on it at once. Stop has
    // to let go of it without removing it.
    TakeObject(registered.overlay, this);
    InitNewObject();
}

void OverlayTool::InitNewObject() {
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    // The screen is started before its settings and elements are read, so the records show it in
    // its started state.
    overlay->Start();
    ReadAnimationSettings();
    RebuildPatchRecords();
    RebuildWordRecords();
    RebuildElementVariables();
    if (TweakBar* elements = ElementBar(); elements != nullptr && !m_elementBarHidden) elements->SetVisible(true);
    m_bars[2]->SetVarVisible("HideAll", false);
    m_bars[2]->SetVarVisible("UnHideAll", true);
}

void OverlayTool::Select(Object* object) {
    Tool::Select(object);
    // ApplyValues writes the tool's animation settings to the screen every time, so they have to
    // be read here first; otherwise the previous screen's numbers would be written over this
    // one's.
    ReadAnimationSettings();
    RebuildPatchRecords();
    RebuildWordRecords();
    RebuildElementVariables();
}

void OverlayTool::ReadAnimationSettings() {
    const Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    m_pulseFrequency = overlay->m_pulseFrequency;
    m_pulseAmplitude = overlay->m_pulseAmplitude;
    m_squishFrequency = overlay->m_squishFrequency;
    m_squishAmplitude = overlay->m_squishAmplitude;
    m_squishDamping = overlay->m_squishDamping;
    m_transitionSpeed = overlay->m_transitionSpeed;
    m_transitionDistance = overlay->m_transitionDistance;
    m_transitionDamping = overlay->m_transitionDamping;
}

void OverlayTool::WriteAnimationSettings() {
    // Writes without comparing, so the members must already hold this screen's values from
    // ReadAnimationSettings.
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    overlay->m_pulseFrequency = m_pulseFrequency;
    overlay->m_pulseAmplitude = m_pulseAmplitude;
    overlay->m_squishFrequency = m_squishFrequency;
    overlay->m_squishAmplitude = m_squishAmplitude;
    overlay->m_squishDamping = m_squishDamping;
    overlay->m_transitionSpeed = m_transitionSpeed;
    overlay->m_transitionDistance = m_transitionDistance;
    overlay->m_transitionDamping = m_transitionDamping;
}

bool OverlayTool::ApplyPatchRecords() {
    // Returns false as soon as a patch is removed, because the pointers in the remaining records
    // may no longer be good. The caller then rebuilds the records and the variables. The caller
    // has also checked that there is a screen.
    Overlay* overlay = EditedOverlay();
    for (ElementRecord& record : m_patchRecords) {
        NumberPatch* patch = record.patch;
        if (patch == nullptr) continue;
        if (record.destroy) {
            overlay->RemoveNumberPatch(patch);
            return false;
        }
        // Only an edit is carried over: an untouched patch keeps its numbers.
        if (patch->m_x != record.position[0] || patch->m_y != record.position[1] || patch->m_z != record.position[2]) {
            patch->SetPosition(record.position[0], record.position[1], record.position[2]);
        }
        if (patch->m_halfWidth != record.size[0] || patch->m_halfHeight != record.size[1]) {
            patch->SetSize(record.size[0], record.size[1]);
        }
        if (patch->m_visible != record.visible) patch->SetVisible(record.visible);
    }
    return true;
}

bool OverlayTool::ApplyWordRecords() {
    Overlay* overlay = EditedOverlay();
    for (auto record = m_wordRecords.begin(); record != m_wordRecords.end(); ++record) {
        Word* word = record->word;
        if (word == nullptr) continue;
        if (record->destroy) {
            // A Word of the screen is removed through the overlay. A layer's Word is taken out of
            // the list that owns it, and hidden first, since removing it from the list destroys
            // it.
            if (record->owner == &overlay->m_words) {
                overlay->RemoveWord(word);
            } else if (record->owner != nullptr) {
                word->SetVisible(false);
                // Words are compared by address, so another line with the same text stays.
                record->owner->remove_if([word](const Word& w) { return &w == word; });
            }
            // The record goes with its Word, so that none points at it.
            m_wordRecords.erase(record);
            // Erasing has made the loop's iterator invalid, so the function must leave here. The
            // false tells ApplyValues to rebuild.
            return false;
        }
        const float* p = record->position;
        if (word->m_x != p[0] || word->m_y != p[1] || word->m_z != p[2]) {
            // Move takes a distance and not a place: a Word at x 10 whose record says 25 is moved
            // by 15.
            word->Move(p[0] - word->m_x, p[1] - word->m_y, p[2] - word->m_z);
        }
        if (word->m_halfWidth != record->size[0] || word->m_halfHeight != record->size[1]) {
            word->SetSize(record->size[0], record->size[1]);
        }
        if (word->m_visible != record->visible) word->SetVisible(record->visible);
    }
    return true;
}

void OverlayTool::ApplyValues() {
    Tool::ApplyValues();
    Overlay* overlay = EditedOverlay();
    if (overlay == nullptr) return;
    for (auto& [name, quad] : overlay->m_images) {
        if (quad == nullptr || !quad->m_flag) continue;
        // One image goes a frame; a removed image is hidden, since the
        // screen's pages may still hold it.
        quad->m_flag = false;
        quad->m_visible = false;
        overlay->RemoveImage(quad);
        RebuildElementVariables();
        // Removing an image changes the very map this loop walks, so the loop cannot go on.
        // Further requests keep their flags and are met on later calls.
        break;
    }
    if (!ApplyPatchRecords()) {
        RebuildPatchRecords();
        RebuildElementVariables();
    }
    if (!ApplyWordRecords()) {
        RebuildWordRecords();
        RebuildElementVariables();
    }
    WriteAnimationSettings();
    // Every screen plays the sounds last set in any screen's tool.
    auto screens = MakeMessage<MsgGetOverlays>();
    Broadcast(screens);
    // The null test is part of the loop condition, so nothing happens when no one answers with a
    // list of screens.
    for (int32_t i = 0; screens.overlays != nullptr && i < screens.count; ++i) {
        Overlay* other = screens.overlays[i];
        if (other == nullptr || other == overlay) continue;
        other->m_buttonTransition = overlay->m_buttonTransition;
        other->m_buttonPress = overlay->m_buttonPress;
        other->m_start = overlay->m_start;
    }
}

bool OverlayTool::PlacingUpdate() {
    const bool fired = Tool::PlacingUpdate();
    // Releasing either mouse button ends an open sound choice, which is how the user leaves it
    // without picking a sound.
    if (m_choosingSound && (*m_input & (InputFlags::LeftMouseReleased | InputFlags::RightMouseReleased)) != 0) {
        CloseSoundChoice();
    }
    return fired;
}

void OverlayTool::SaveData() {
    Overlay* overlay = EditedOverlay();
    if (!m_placing || overlay == nullptr) return;
    // Kept in a local variable because the message carries only a pointer to its characters, which
    // must stay valid until the broadcast returns.
    const std::string name = GetShortName();
    // The file holds the screen as laid out for the start-up window; the
    // screen on show was resized to this window, and written as it is it
    // would be resized once more at every start.
    auto width = MakeMessage<MsgGetUiHalfWidth>();
    Broadcast(width);
    auto height = MakeMessage<MsgGetUiHalfHeight>();
    Broadcast(height);
    constexpr float kLayoutHalfHeight = Graphics::kUiHalfHeight;
    constexpr float kLayoutHalfWidth = Graphics::kDefaultUiHalfWidth;
    // Sizes of 0 mean that there is no usable window size, and a window that already matches the
    // layout needs no change. In both cases the screen is written as it stands.
    const bool resized = width.value > 0.0f && height.value > 0.0f &&
                         (width.value != kLayoutHalfWidth || height.value != kLayoutHalfHeight);
    if (resized) overlay->Resize(width.value, height.value, kLayoutHalfWidth, kLayoutHalfHeight);
    auto write = MakeMessage<MsgWriteOverlay>();
    write.overlay = overlay;
    write.fileName = name.c_str();
    Broadcast(write);
    // The same resize with its sizes swapped, which brings the screen on show back to the current
    // window after the file is written.
    if (resized) overlay->Resize(kLayoutHalfWidth, kLayoutHalfHeight, width.value, height.value);
}

void OverlayTool::Stop() {
    // Done first, while the tool still counts as placing. It may show the element bar again, which
    // the loop at the end hides.
    CloseSoundChoice();
    // The screen stays registered: the stop hides it and lets it go.
    if (Overlay* overlay = EditedOverlay()) overlay->Reset();
    // The screen is let go and the created mark cleared before the base Stop runs, so that the
    // base finds no object of its own to remove.
    m_currentObject.Reset();
    m_placingCreated = false;
    m_patchRecords.clear();
    m_wordRecords.clear();
    // There is no current screen any more, so this only removes the variables, which would
    // otherwise point at the records just cleared.
    RebuildElementVariables();
    Tool::Stop();
    for (TweakBar* bar : {ElementBar(), SfxBar(), BarAt(m_nameBarIndex)}) {
        if (bar != nullptr && bar->IsVisible()) bar->SetVisible(false);
    }
    m_nameBarOpen = false;
    // ShowNameBar's button was hidden when the name bar opened, so it is brought back for the next
    // use, also when no name was ever entered.
    m_bars[2]->SetVarVisible("CreateWord", true);
}
