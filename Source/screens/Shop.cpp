/*
 * Lets the player try on, buy and wear skins, shown as two strips of icons. Init scans the folders
 * into m_skins; FillStrips then hands the icons of one character to the strips, and a selected
 * icon is traced back to its skin by pointer. Open starts a visit in the closet. After that Update
 * either reads input or runs a change of mode or of character. Each change moves things out, swaps
 * the contents and moves them in again, so steps, rest places and first-icon places must be taken
 * in the order the code has.
 */
#include "screens/Shop.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "characters/Character.h"
#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "data/SaveFile.h"
#include "engine/Console.h"
#include "engine/MathUtil.h"
#include "engine/Matrix4.h"
#include "objects/Model.h"
#include "platform/FolderScan.h"
#include "rendering/Camera.h"
#include "rendering/MeshRenderable.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "screens/ScreenQueries.h"

namespace {

// How far the title, the buttons and the strips leave during a change.
constexpr float kTitleOut = 1170.0f;
constexpr float kButtonOut = 760.0f;
constexpr float kTabOut = 50.0f;
constexpr float kCharacterOut = 500.0f;
// An icon is this much smaller than its selection frame.
constexpr float kIconInset = 30.0f;
// The price has two digits.
constexpr int32_t kMaxPrice = 99;
// The character name of a skin's text file is one word of at most this many letters.
constexpr std::size_t kMaxNameLength = 15;

const char* NameOfKind(int32_t kind) {
    switch (kind) {
        case ObjectType::Pelican: return "Pelican";
        case ObjectType::Snake: return "Snake";
        case ObjectType::Frog: return "Frog";
        default: return nullptr;
    }
}

const char* NameWordOfKind(int32_t kind) {
    switch (kind) {
        case ObjectType::Pelican: return "pelicanA";
        case ObjectType::Snake: return "snakeA";
        default: return "frogA";
    }
}

// The snake's body is a rope of masses dressed with body parts once its
// body code is in; a snake without one is a single model like the frog.
template <class S>
constexpr bool kSnakeHasBody = requires(S& s) {
    // These lines are only checked for whether they compile and are not run. The helpers below are
    // templates so that the branch not taken is dropped for a snake lacking these members.
    s.MassAt(0);
    s.MassCount();
    s.UpdateBody();
    s.m_parts;
};

// The mesh renderables that wear the character's skin.
std::vector<MeshRenderable*> MeshesOf(Character* character) {
    return character != nullptr ? character->SkinnedMeshes() : std::vector<MeshRenderable*>{};
}

template <class S>
void UpdateSnakeBody(S& snake) {
    if constexpr (kSnakeHasBody<S>) snake.UpdateBody();
}

// Turns the snake about the vertical through its position. A snake with a
// body turns its masses and stops them; one without turns its facing.
template <class S>
void TurnSnake(S& snake, float degrees) {
    const Matrix4 turn = Matrix4::AxisAngle(Vector3(0.0f, 1.0f, 0.0f), degrees);
    const Vector3 centre(snake.m_position.x, snake.m_position.y, snake.m_position.z);
    if constexpr (kSnakeHasBody<S>) {
        for (int i = 0; i < snake.MassCount(); ++i) {
            auto* mass = snake.MassAt(i);
            if (mass == nullptr) continue;
            // A mass that kept its speed would go on moving after the turn.
            mass->m_velocity = Vector3();
            const Vector3 at(mass->m_position.x, mass->m_position.y, mass->m_position.z);
            // The offset from the centre is turned, then the centre added: with the centre at x 10
            // and a mass at x 12, half a turn puts it at x 8.
            const Vector3 turned = centre + turn.RotateVector(at - centre);
            mass->SetPosition(turned.x, turned.y, turned.z, mass->m_position.w);
        }
    } else {
        const Vector3 facing = turn.RotateVector(Vector3(snake.m_direction.x, snake.m_direction.y, snake.m_direction.z));
        snake.m_direction = Vector4(facing.x, facing.y, facing.z, 0.0f);
    }
}

// Moves the snake to the point: a snake with a body is carried with every mass.
template <class S>
void PlaceSnake(S& snake, const Vector3& at) {
    if constexpr (kSnakeHasBody<S>) {
        snake.Translate(at.x - snake.m_position.x, at.y - snake.m_position.y, at.z - snake.m_position.z);
    } else {
        snake.SetPosition(at.x, at.y, at.z, 0.0f);
    }
}

// Lays the body out from the head in a falling half turn, so the snake comes
// in curled rather than in a straight line.
template <class S>
void CurlSnake(S& snake) {
    if constexpr (kSnakeHasBody<S>) {
        // At least one segment, as the count divides the half turn. Six segments give steps of 30
        // degrees.
        const int segments = std::max(1, static_cast<int>(snake.m_bones));
        const float step = 180.0f / static_cast<float>(segments);
        float angle = 0.0f;
        // Starts at 1, since the head stays put, and goes towards the tail, since each mass is
        // placed from the one before it.
        for (int i = 1; i < snake.MassCount(); ++i) {
            auto* previous = snake.MassAt(i - 1);
            auto* mass = snake.MassAt(i);
            if (previous == nullptr || mass == nullptr) continue;
            const float radians = DegreesToRadians(angle);
            // The absolute cosine keeps x growing after 90 degrees, so the body does not fold back
            // over itself; the sine lowers y. With a bone of length 1, an angle of 30 degrees
            // moves the next mass 0.87 along and 0.5 down.
            mass->SetPosition(previous->m_position.x + snake.m_boneLength * std::fabs(std::cos(radians)),
                              previous->m_position.y - snake.m_boneLength * std::sin(radians), previous->m_position.z,
                              mass->m_position.w);
            angle += step;
        }
    }
}

// Accepts both separators; skins//B1.png gives B1.png, and a path without one is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TexturePath(const Texture* texture) { return texture != nullptr ? texture->m_path : std::string(); }

}  // namespace

std::string ShopSkin::Path() const { return m_path; }

// This name, not the path, is what the save file lists as owned, so two skins whose files share a
// name are owned together.
std::string ShopSkin::FileName() const { return FileNameOf(m_path); }

Shop::~Shop() = default;

int32_t Shop::KindOfName(const std::string& name) {
    if (name == "Pelican") return ObjectType::Pelican;
    if (name == "Frog") return ObjectType::Frog;
    if (name == "Snake") return ObjectType::Snake;
    return 0;
}

// The third word names the mode that the change leads to.
Shop::ModeWords Shop::WordsOf(bool closet) {
    if (closet) return {"closetA", "applyA", "shopB"};
    return {"shopA", "purchaseA", "closetB"};
}

// A way of 500 over 20 frames gives 25 a frame; with no frames the step is the full 500.
float Shop::StepOver(float distance) const {
    // A change of no frames moves the whole way in its one frame per phase.
    return m_changeTime > 0 ? distance / ChangeFrames() : distance;
}

// ---- Life ---------------------------------------------------------------------------

void Shop::Init() {
    Overlay::Init();
    ScanSkins(kGlowFolder, ShopSkin::kGlow);
    ScanSkins(kDiffuseFolder, ShopSkin::kDiffuse);
    TakeStripOrigins();
}

// An icon at a strip's origin sits in its selection frame. The frames may move on a resize, so
// Resize calls this again.
void Shop::TakeStripOrigins() {
    if (const UIQuad* frame = FindImage("SelectionFrameA")) {
        m_glowStrip.m_originX = frame->m_x;
        m_glowStrip.m_originY = frame->m_y;
        m_glowStrip.m_originZ = frame->m_depth;
    }
    if (const UIQuad* frame = FindImage("SelectionFrameB")) {
        m_diffuseStrip.m_originX = frame->m_x;
        m_diffuseStrip.m_originY = frame->m_y;
        m_diffuseStrip.m_originZ = frame->m_depth;
    }
}

void Shop::Start() {
    // OverlayList starts each overlay when a level starts; that must not blank a visit in
    // progress.
    if (m_open) return;
    HideAll();
    HideIcons();
}

void Shop::Reset() {
    Overlay::Reset();
    HideIcons();
}

void Shop::OnDestroy() {
    // The icons were made on request over the bus, so they are given back the same way. The strips
    // hold the same pointers and are cleared with them.
    for (ShopSkin& skin : m_skins) {
        if (skin.m_icon == nullptr) continue;
        auto destroy = MakeMessage<MsgDestroyUiQuad>();
        destroy.quad = skin.m_icon;
        Broadcast(destroy);
        skin.m_icon = nullptr;
    }
    m_glowStrip.Clear();
    m_diffuseStrip.Clear();
    m_skins.clear();
    Overlay::OnDestroy();
}

void Shop::HideIcons() {
    for (ShopSkin& skin : m_skins) {
        if (skin.m_icon != nullptr) skin.m_icon->m_visible = false;
    }
    m_glowStrip.SetVisible(false);
    m_diffuseStrip.SetVisible(false);
}

void Shop::HandleMessage(Message& message) { HandleInput(message); }

void Shop::Resize(float oldHalfWidth, float oldHalfHeight, float newHalfWidth, float newHalfHeight) {
    Overlay::Resize(oldHalfWidth, oldHalfHeight, newHalfWidth, newHalfHeight);
    if (oldHalfWidth == 0.0f || oldHalfHeight == 0.0f) return;
    for (WordStrip* strip : {&m_glowStrip, &m_diffuseStrip}) {
        for (UIQuad* item : strip->m_quads) {
            if (item == nullptr) continue;
            item->m_x *= newHalfWidth / oldHalfWidth;
            item->m_y *= newHalfHeight / oldHalfHeight;
        }
    }
    TakeStripOrigins();
}

// ---- Skins --------------------------------------------------------------------------

void Shop::ScanSkins(const std::string& folder, int32_t kind) {
    // A folder gives at most one skin, gathered over its entries: the first png starting with B is
    // the skin, the first starting with A its icon, and a txt names the character and the price.
    // Subfolders add their own skins on the way.
    ShopSkin skin;
    skin.m_kind = kind;
    bool hasSkin = false;
    for (const FolderEntry& entry : ScanFolder(folder)) {
        if (entry.isFolder) {
            // A folder below the first level is joined with a separator, so
            // skins nested deeper are found too.
            const bool joined = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
            // The joint decides the spelling of the path that SelectCurrentSkins compares with the
            // saved one, so after a change here paths already saved would no longer match.
            ScanSkins(joined ? folder + entry.name : folder + "//" + entry.name, kind);
            continue;
        }
        // The extension starts at the first dot, so B.red.png has the extension red.png and is
        // passed over.
        const std::size_t dot = entry.name.find('.');
        const std::string extension = dot == std::string::npos ? std::string() : entry.name.substr(dot + 1);
        const std::string path = folder + "//" + entry.name;
        if (extension == "png" && entry.name[0] == 'A') {
            // One icon a folder: the first "A" image by name.
            if (skin.m_icon != nullptr) continue;
            auto create = MakeMessage<MsgCreateUiQuad>();
            // The new quad comes back in the message; without one the folder can still give a
            // skin, just without a picture.
            Broadcast(create);
            skin.m_icon = create.quad;
            if (skin.m_icon == nullptr) continue;
            auto texture = MakeMessage<MsgGetTexture>();
            texture.path = path.c_str();
            Broadcast(texture);
            skin.m_icon->m_texture = texture.texture;
        } else if (extension == "png" && entry.name[0] == 'B') {
            if (hasSkin) continue;
            hasSkin = true;
            skin.m_path = path;
            auto texture = MakeMessage<MsgGetTexture>();
            texture.path = path.c_str();
            Broadcast(texture);
            skin.m_texture = texture.texture;
        } else if (extension == "txt") {
            // A file with "Frog 25" gives the character Frog and the price 25. If it cannot be
            // read the character stays empty, which matches no name in FillStrips.
            std::ifstream in(path);
            if (!in) {
                ConsoleLine("Shop", "%s cannot be read; the skin belongs to no character", path.c_str());
                continue;
            }
            std::string name;
            int32_t price = 0;
            in >> name;
            // A missing or unreadable price becomes 0, and 0 means free to FillStrips.
            if (!(in >> price)) price = 0;
            if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
            if (price < 0 || price > kMaxPrice) {
                ConsoleLine("Shop", "%s: the price %d is outside 0 to %d; it is taken as %d", path.c_str(), price,
                            kMaxPrice, std::clamp(price, 0, kMaxPrice));
                price = std::clamp(price, 0, kMaxPrice);
            }
            skin.m_character = name;
            skin.m_price = price;
        }
    }
    if (!hasSkin) {
        // A folder without a skin image gives no skin; its icon is given back.
        if (skin.m_icon != nullptr) {
            auto destroy = MakeMessage<MsgDestroyUiQuad>();
            destroy.quad = skin.m_icon;
            Broadcast(destroy);
        }
        return;
    }
    if (skin.m_icon != nullptr) skin.m_icon->m_visible = false;
    // m_skins grows only during Init, so the pointers into it that the Selected functions give out
    // stay valid during a visit.
    m_skins.push_back(std::move(skin));
}

// The closet lists skins that are owned or cost nothing, the shop lists the character's whole
// range. It reads m_closetMode and m_saveFile, so both must be set before the call.
void Shop::FillStrips(const std::string& character) {
    HideIcons();
    m_glowStrip.Clear();
    m_diffuseStrip.Clear();
    float size[2] = {0.0f, 0.0f};
    if (const UIQuad* frame = FindImage("SelectionFrameA")) {
        // The selected frame pulses; its rest size is its size.
        const bool pulsing = frame == m_selectedImage;
        // A frame 150 wide gives icons 120 wide. The pulsing width would size the icons
        // differently with each call.
        size[0] = (pulsing ? m_selectionRest[0] : frame->m_width) - kIconInset;
        size[1] = (pulsing ? m_selectionRest[1] : frame->m_height) - kIconInset;
    }
    for (ShopSkin& skin : m_skins) {
        if (skin.m_icon != nullptr) {
            skin.m_icon->m_width = size[0];
            skin.m_icon->m_height = size[1];
        }
        if (skin.m_character != character) continue;
        // Without a save file nothing counts as owned, so the closet then holds just the free
        // skins.
        const bool owned = m_saveFile != nullptr && m_saveFile->OwnsSkin(skin.FileName());
        // A skin that costs nothing is every player's from the start.
        if (m_closetMode && !owned && skin.m_price != 0) continue;
        // Writes over the price read from the text file, so from here on the skin counts as free
        // in the closet as well.
        if (!m_closetMode && owned) skin.m_price = 0;
        (skin.m_kind == ShopSkin::kGlow ? m_glowStrip : m_diffuseStrip).AddItem(skin.m_icon);
    }
    m_glowStrip.SetVisible(true);
    m_diffuseStrip.SetVisible(true);
}

// The strip knows only pictures, so the skin is found by its icon's address. An empty row gives
// null.
ShopSkin* Shop::SelectedGlowSkin() {
    const UIQuad* item = m_glowStrip.SelectedItem();
    if (item == nullptr) return nullptr;
    for (ShopSkin& skin : m_skins) {
        if (skin.m_icon == item && skin.m_kind == ShopSkin::kGlow) return &skin;
    }
    return nullptr;
}

ShopSkin* Shop::SelectedDiffuseSkin() {
    const UIQuad* item = m_diffuseStrip.SelectedItem();
    if (item == nullptr) return nullptr;
    for (ShopSkin& skin : m_skins) {
        if (skin.m_icon == item && skin.m_kind == ShopSkin::kDiffuse) return &skin;
    }
    return nullptr;
}

void Shop::ApplyGlowSkin(Character* character, const std::string& path) {
    if (character != nullptr) character->SetGlowSkin(path.c_str());
}

void Shop::ApplyDiffuseSkin(Character* character, const std::string& path) {
    if (character != nullptr) character->SetDiffuseSkin(path.c_str());
}

// To be called after FillStrips, since the icon must already be in the strip. A saved path that
// matches no skin leaves the selection as it was.
void Shop::SelectCurrentSkins(int32_t kind) {
    if (m_saveFile == nullptr) return;
    const std::string& diffuse = m_saveFile->DiffuseSkin(kind);
    const std::string& glow = m_saveFile->GlowSkin(kind);
    for (const ShopSkin& skin : m_skins) {
        if (skin.m_kind == ShopSkin::kDiffuse && !diffuse.empty() && skin.m_path == diffuse) {
            m_diffuseStrip.SelectItem(skin.m_icon);
        }
        if (skin.m_kind == ShopSkin::kGlow && !glow.empty() && skin.m_path == glow) m_glowStrip.SelectItem(skin.m_icon);
    }
}

// ---- The character ------------------------------------------------------------------

void Shop::PoseCharacter(Character* character) {
    // Runs each frame of a visit. The snake is turned by a further step each time, while the
    // others get their facing built anew from m_spinAngle.
    if (character == nullptr) return;
    auto get = MakeMessage<MsgGetCamera>();
    Broadcast(get);
    const Vector4 camera = get.camera != nullptr ? get.camera->m_position : Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 at(camera.x + m_characterPosition.x, camera.y + m_characterPosition.y,
                     camera.z + m_characterPosition.z);
    if (auto* snake = dynamic_cast<Snake*>(character)) {
        UpdateSnakeBody(*snake);
        // During a character change UpdateCharacterChange moves the character, and placing it here
        // would undo that.
        if (!m_characterChange && get.camera != nullptr) PlaceSnake(*snake, at + m_snakeOffset);
        snake->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        TurnSnake(*snake, m_characterRotationSpeed);
    } else {
        if (!m_characterChange && get.camera != nullptr) character->SetPosition(at.x, at.y, at.z, 0.0f);
        Vector3 up(m_characterUp.x, m_characterUp.y, m_characterUp.z);
        // An up of no length stands for the world's up.
        up = up.LengthSquared() > 0.0f ? up.Normalized() : Vector3(0.0f, 1.0f, 0.0f);
        Vector3 facing(0.0f, 0.0f, 1.0f);
        // The tilt axis is at right angles to up and z; for up (0, 1, 0) it is (1, 0, 0). An up
        // along z gives no axis, so the tilt is left out.
        const Vector3 axis = up.Cross(Vector3(0.0f, 0.0f, 1.0f));
        if (axis.LengthSquared() > 0.0f) {
            const Matrix4 tilt = Matrix4::AxisAngle(axis.Normalized(), m_characterAngle);
            facing = tilt.RotateVector(facing);
            up = tilt.RotateVector(up);
        }
        // The spin comes after the tilt, so it goes about the tilted up.
        facing = Matrix4::AxisAngle(up, m_spinAngle).RotateVector(facing);
        character->m_direction = Vector4(facing.x, facing.y, facing.z, 0.0f);
        character->m_up = Vector4(up.x, up.y, up.z, 0.0f);
    }
    character->m_velocity = Vector3();
    // The spin is kept in whole degrees: a speed below one degree a frame
    // leaves the frog and the pelican still.
    m_spinAngle = std::fmod(std::floor(m_spinAngle + m_characterRotationSpeed), 360.0f);
    // fmod keeps the sign. From 0 at a speed of -1.5, floor gives -2, which becomes 358.
    if (m_spinAngle < 0.0f) m_spinAngle += 360.0f;
}

void Shop::LayOutSnake(Character* snake) {
    if (auto* body = dynamic_cast<Snake*>(snake)) CurlSnake(*body);
}

// ---- The visit ----------------------------------------------------------------------

void Shop::Open() {
    // Everything is shown first, and what does not belong to the closet is then hidden again piece
    // by piece.
    HideAll();
    BuildGroups();
    m_open = true;
    m_glowActive = true;
    UnHideAll();

    m_saveFile = ScreenQueries::GetSaveFile(*this);
    auto get = MakeMessage<MsgGetCharacter>();
    Broadcast(get);
    Character* character = get.character;
    m_character = character;
    if (character != nullptr) character->Reset();
    m_spinAngle = 0.0f;
    m_closetMode = true;
    m_modeChange = m_characterChange = false;
    // The rows show the skins of the character the player came in with.
    const int32_t kind = character != nullptr ? character->GetType() : 0;
    m_characterName = NameOfKind(kind) != nullptr ? NameOfKind(kind) : "Frog";
    FillStrips(m_characterName);

    for (const char* word : {"purchaseA", "shopA", "closetB", "frogA", "pelicanA", "snakeA"}) ShowWord(word, false);
    ShowWord(NameWordOfKind(KindOfName(m_characterName)));
    ShowImage("SelectionFrameB", false);
    HidePrices();
    m_keptDiffusePath.clear();
    m_keptGlowPath.clear();
    SelectImage(FindImage("SelectionFrameA"));
    m_nameTravel = 50.0f;
    // The selections the shop mode starts with; UpdateModeChange swaps them with the closet's.
    m_keptGlowIndex = 0;
    m_keptDiffuseIndex = 0;
    m_inputBits = 0;
}

void Shop::HidePrices() {
    for (NumberPatch& patch : m_numberPatches) patch.SetVisible(false);
}

void Shop::ShowPrices() {
    // Two patches make up one price: A and B for the diffuse row, C and D for the glow row.
    const ShopSkin* diffuse = SelectedDiffuseSkin();
    const ShopSkin* glow = SelectedGlowSkin();
    NumberPatch* a = FindNumberPatch("NumbersA");
    NumberPatch* b = FindNumberPatch("NumbersB");
    NumberPatch* c = FindNumberPatch("NumbersC");
    NumberPatch* d = FindNumberPatch("NumbersD");
    // A row with nothing selected shows no price.
    if (diffuse != nullptr) {
        ShowNumber({b, a}, static_cast<float>(diffuse->m_price));
    } else {
        for (NumberPatch* patch : {a, b}) {
            if (patch != nullptr) patch->SetVisible(false);
        }
    }
    if (glow != nullptr) {
        ShowNumber({d, c}, static_cast<float>(glow->m_price));
    } else {
        for (NumberPatch* patch : {c, d}) {
            if (patch != nullptr) patch->SetVisible(false);
        }
    }
}

// Changes only what the character wears; saving is left to Confirm, so the shop can use this for
// trying on.
void Shop::ApplySelected(ShopSkin* skin) {
    if (skin == nullptr) return;
    if (skin->m_kind == ShopSkin::kGlow) {
        ApplyGlowSkin(m_character.Get(), skin->m_path);
    } else {
        ApplyDiffuseSkin(m_character.Get(), skin->m_path);
    }
}

void Shop::Confirm() {
    // Wearing comes first, then the save. The save file keeps the worn skin by full path and the
    // owned ones by file name.
    ShopSkin* skin = m_glowActive ? SelectedGlowSkin() : SelectedDiffuseSkin();
    Character* character = m_character.Get();
    // An empty row has nothing to wear or buy.
    if (skin == nullptr || character == nullptr) return;
    ApplySelected(skin);
    if (m_saveFile == nullptr) {
        ReportOnce("no save file answered; the skin is worn but not kept");
    } else {
        if (skin->m_kind == ShopSkin::kGlow) {
            m_saveFile->SetGlowSkin(character->GetType(), skin->m_path);
        } else {
            m_saveFile->SetDiffuseSkin(character->GetType(), skin->m_path);
        }
        // A skin is owned once, however often it is bought.
        if (!m_closetMode && !m_saveFile->OwnsSkin(skin->FileName())) m_saveFile->AddOwnedSkin(skin->FileName());
    }
    if (!m_closetMode) {
        // Leaving the shop keeps what was bought.
        (skin->m_kind == ShopSkin::kGlow ? m_keptGlowPath : m_keptDiffusePath) = skin->m_path;
    }
    // In the shop the new price shows at once, because m_changed makes Update call ShowPrices in
    // this same frame.
    skin->m_price = 0;
    m_changed = true;
    auto write = MakeMessage<MsgWriteSaveFile>();
    Broadcast(write);
}

float Shop::FrameY(const char* frame) {
    const UIQuad* quad = FindImage(frame);
    return quad != nullptr ? quad->m_y : 0.0f;
}

void Shop::Update(float dt) {
    if (!m_open) return;
    m_saveFile = ScreenQueries::GetSaveFile(*this);
    Overlay::Update(dt);
    m_diffuseStrip.Update();
    m_glowStrip.Update();
    auto get = MakeMessage<MsgGetCharacter>();
    Broadcast(get);
    m_character = get.character;
    PoseCharacter(get.character);

    // During a change no input is read, and the bits are dropped at the end, so a press does not
    // act later.
    if (m_modeChange) {
        UpdateModeChange();
    } else if (m_characterChange) {
        UpdateCharacterChange();
    } else {
        // The keys stand in for the pad, so a player without one can leave.
        const uint32_t bits = m_inputBits;
        const bool up = (bits & OverlayInput::kPrevious) != 0;
        const bool down = (bits & OverlayInput::kNext) != 0;
        const bool left = (bits & OverlayInput::kLeft) != 0;
        const bool right = (bits & OverlayInput::kRight) != 0;
        m_changed = false;
        WordStrip& strip = m_glowActive ? m_glowStrip : m_diffuseStrip;
        // A moving strip takes no scrolling, row switch or confirm; the triggers and back still
        // work.
        if (!strip.m_moving) {
            if (up) {
                PressImage(FindImage(m_glowActive ? "UparrowA" : "UparrowB"));
                strip.Previous();
                m_changed = true;
            } else if (down) {
                PressImage(FindImage(m_glowActive ? "DownarrowA" : "DownarrowB"));
                strip.Next();
                m_changed = true;
            } else if ((m_glowActive && right) || (!m_glowActive && left)) {
                m_glowActive = !m_glowActive;
                const char* shown = m_glowActive ? "SelectionFrameA" : "SelectionFrameB";
                ShowImage(shown);
                ShowImage(m_glowActive ? "SelectionFrameB" : "SelectionFrameA", false);
                SelectImage(FindImage(shown));
            }
            // Chosen again because the row may have been switched just above; strip still refers
            // to the old one.
            WordStrip& active = m_glowActive ? m_glowStrip : m_diffuseStrip;
            ShopSkin* selected = &active == &m_glowStrip ? SelectedGlowSkin() : SelectedDiffuseSkin();
            // In the shop the selected skin is tried on each frame, without touching the save.
            if (!m_closetMode) ApplySelected(selected);
            if ((bits & OverlayInput::kConfirm) != 0) Confirm();
        }
        if (!m_closetMode && m_changed) ShowPrices();
        if ((bits & OverlayInput::PadLeftTrigger) != 0) {
            StartModeChange();
        } else if ((bits & OverlayInput::PadRightTrigger) != 0) {
            StartCharacterChange();
        } else if ((bits & OverlayInput::kBack) != 0) {
            auto exit = MakeMessage<MsgExitLevel>();
            Broadcast(exit);
            m_open = false;
        }
    }
    m_inputBits = 0;
}

// ---- Transitions --------------------------------------------------------------------

void Shop::FirstItemAt(const WordStrip& strip, float out[2], float step) const {
    // Tells where the first icon stands at the end of the way out, so the new strip can start
    // there.
    if (!strip.m_quads.empty() && strip.m_quads.front() != nullptr) {
        out[0] = strip.m_quads.front()->m_x;
        out[1] = strip.m_quads.front()->m_y;
        return;
    }
    // An empty strip stands where its first item would have gone.
    out[0] = strip.m_originX;
    // Origin 0, a step of 40 and 20 frames give 800. The maximum matches StepOver, which goes the
    // whole way in one frame when there are none.
    out[1] = strip.m_originY + step * std::max(1.0f, ChangeFrames());
}

void Shop::StripOutSteps() {
    // With a safe zone of 40 and the first icon at y 0 the way is 800, or 40 a frame over 20
    // frames. An empty strip gets a step too, as FirstItemAt needs it.
    const auto outStep = [this](const WordStrip& strip) {
        if (strip.m_quads.empty() || strip.m_quads.front() == nullptr) {
            return StepOver(std::fabs(-m_changeYSafeZone - kButtonOut - strip.m_originY));
        }
        return StepOver(std::fabs(-m_changeYSafeZone - kButtonOut - strip.m_quads.front()->m_y));
    };
    m_glowStripStep = outStep(m_glowStrip);
    m_diffuseStripStep = outStep(m_diffuseStrip);
}

void Shop::PlaceStrips(const float glowFirst[2], const float diffuseFirst[2]) {
    const auto place = [](WordStrip& strip, const float first[2]) {
        // Moves the whole strip by what its first icon lacks to the given place, so the spacing
        // stays.
        if (strip.m_quads.empty() || strip.m_quads.front() == nullptr) return;
        const UIQuad* head = strip.m_quads.front();
        strip.Move(first[0] - head->m_x, first[1] - head->m_y, 0.0f);
    };
    place(m_glowStrip, glowFirst);
    place(m_diffuseStrip, diffuseFirst);
}

// Measures from the selected icon, not the first, as that one has to end at the origin. So the
// strip must be placed and its selection made before. From y 680 to 0 over 20 frames is 34 a
// frame.
void Shop::StripInSteps() {
    const auto inStep = [this](const WordStrip& strip) {
        const UIQuad* selected = strip.SelectedItem();
        return selected != nullptr ? StepOver(std::fabs(strip.m_originY - selected->m_y)) : 0.0f;
    };
    m_glowStripStep = inStep(m_glowStrip);
    m_diffuseStripStep = inStep(m_diffuseStrip);
}

void Shop::SnapStrips() {
    // Takes away the rounding left by the steps, so the selected icon sits exactly on the origin.
    for (WordStrip* strip : {&m_glowStrip, &m_diffuseStrip}) {
        const UIQuad* selected = strip->SelectedItem();
        if (selected == nullptr) continue;
        strip->Move(strip->m_originX - selected->m_x, strip->m_originY - selected->m_y, 0.0f);
    }
}

void Shop::StartModeChange() {
    // The mode flips here at once, though the old words and icons stay until the switch in
    // UpdateModeChange. Input is not read in between, so no press acts on the mix.
    m_frame = 0;
    m_modeChange = true;
    m_outPhase = true;
    const ModeWords old = WordsOf(m_closetMode);
    m_closetMode = !m_closetMode;
    m_titleWord = FindWord(old.title);
    m_buttonWord = FindWord(old.button);
    m_tabWord = FindWord(old.tab);
    Character* character = m_character.Get();
    if (!m_closetMode) {
        // What the character wears now is put back when the shop is left.
        const std::vector<MeshRenderable*> meshes = MeshesOf(character);
        m_keptDiffusePath = meshes.empty() ? std::string() : TexturePath(meshes.front()->m_diffuse);
        m_keptGlowPath = meshes.empty() ? std::string() : TexturePath(meshes.front()->m_emissive);
    } else {
        HidePrices();
        // Puts back what was worn before the trying on; Confirm has already replaced these paths
        // for what was bought.
        ApplyDiffuseSkin(character, m_keptDiffusePath);
        ApplyGlowSkin(character, m_keptGlowPath);
    }
    for (auto [word, rest] : {std::pair{m_titleWord, m_titleRest}, std::pair{m_buttonWord, m_buttonRest},
                              std::pair{m_tabWord, m_tabRest}}) {
        if (word == nullptr) continue;
        rest[0] = word->m_x;
        rest[1] = word->m_y;
    }
    m_titleStep = m_titleWord != nullptr ? StepOver(std::fabs(m_changeXSafeZone + kTitleOut - m_titleWord->m_x)) : 0.0f;
    m_buttonStep =
        m_buttonWord != nullptr ? StepOver(std::fabs(m_changeYSafeZone + kButtonOut - m_buttonWord->m_y)) : 0.0f;
    m_tabStep = StepOver(kTabOut);
    StripOutSteps();
    if (m_tabWord != nullptr) m_tabWord->SetAlpha(1.0f);
}

void Shop::UpdateModeChange() {
    // The same steps are run backwards on the way in: title right then left, button and tab down
    // then up, strips up then down.
    const float sign = m_outPhase ? 1.0f : -1.0f;
    if (m_titleWord != nullptr) m_titleWord->Move(sign * m_titleStep, 0.0f, 0.0f);
    if (m_buttonWord != nullptr) m_buttonWord->Move(0.0f, -sign * m_buttonStep, 0.0f);
    if (m_tabWord != nullptr) m_tabWord->Move(0.0f, -sign * m_tabStep, 0.0f);
    m_glowStrip.Move(0.0f, sign * m_glowStripStep, 0.0f);
    m_diffuseStrip.Move(0.0f, sign * m_diffuseStripStep, 0.0f);
    if (m_outPhase) {
        // Falls as 1, 1, 0.5, 0.33, so the tab is faint soon but not quite gone at the switch.
        // Frame 0 is set apart as it cannot divide.
        if (m_tabWord != nullptr) m_tabWord->SetAlpha(m_frame == 0 ? 1.0f : 1.0f / static_cast<float>(m_frame));
        ++m_frame;
        // A change time of 20 gives 20 calls out and 20 in; with 0 each phase ends in its first
        // call.
        if (m_frame < m_changeTime) return;

        // The switch: the new mode's words and rows take the old ones' places.
        const float titleEnd = m_titleWord != nullptr ? m_titleWord->m_x : 0.0f;
        const float buttonEnd = m_buttonWord != nullptr ? m_buttonWord->m_y : 0.0f;
        const float tabEnd = m_tabWord != nullptr ? m_tabWord->m_y : 0.0f;
        float glowFirst[2], diffuseFirst[2];
        FirstItemAt(m_glowStrip, glowFirst, m_glowStripStep);
        FirstItemAt(m_diffuseStrip, diffuseFirst, m_diffuseStripStep);
        const uint32_t glowSelected = m_glowStrip.m_selected;
        const uint32_t diffuseSelected = m_diffuseStrip.m_selected;
        for (auto [word, rest] : {std::pair{m_titleWord, m_titleRest}, std::pair{m_buttonWord, m_buttonRest},
                                  std::pair{m_tabWord, m_tabRest}}) {
            if (word == nullptr) continue;
            word->SetVisible(false);
            // Left where it went, the word would give a wrong rest place the next time it is used.
            word->MoveTo(rest[0], rest[1], word->m_z);
            word->SetAlpha(1.0f);
        }
        const ModeWords next = WordsOf(m_closetMode);
        m_titleWord = FindWord(next.title);
        m_buttonWord = FindWord(next.button);
        m_tabWord = FindWord(next.tab);
        FillStrips(m_characterName);
        for (auto [word, rest] : {std::pair{m_titleWord, m_titleRest}, std::pair{m_buttonWord, m_buttonRest},
                                  std::pair{m_tabWord, m_tabRest}}) {
            if (word == nullptr) continue;
            rest[0] = word->m_x;
            rest[1] = word->m_y;
            word->SetVisible(true);
        }
        // Each word starts on its own axis of travel where the old one ended, keeping its other
        // coordinate.
        if (m_titleWord != nullptr) m_titleWord->MoveTo(titleEnd, m_titleWord->m_y, m_titleWord->m_z);
        if (m_buttonWord != nullptr) m_buttonWord->MoveTo(m_buttonWord->m_x, buttonEnd, m_buttonWord->m_z);
        if (m_tabWord != nullptr) m_tabWord->MoveTo(m_tabWord->m_x, tabEnd, m_tabWord->m_z);
        PlaceStrips(glowFirst, diffuseFirst);
        // Each mode keeps its own selections.
        const auto clamp = [](uint32_t index, const WordStrip& strip) {
            return strip.m_quads.empty() ? 0u : std::min<uint32_t>(index, static_cast<uint32_t>(strip.m_quads.size() - 1));
        };
        // The lists change length as skins are bought, so the index is limited: 5 in a list of 3
        // becomes 2.
        m_glowStrip.m_selected = clamp(m_keptGlowIndex, m_glowStrip);
        m_diffuseStrip.m_selected = clamp(m_keptDiffuseIndex, m_diffuseStrip);
        m_keptGlowIndex = glowSelected;
        m_keptDiffuseIndex = diffuseSelected;
        StripInSteps();
        if (m_tabWord != nullptr) m_tabWord->SetAlpha(0.0f);
        m_frame = 0;
        m_outPhase = false;
        return;
    }
    ++m_frame;
    if (m_tabWord != nullptr) {
        m_tabWord->SetAlpha(m_changeTime > 0 ? static_cast<float>(m_frame) / ChangeFrames() : 1.0f);
    }
    if (m_frame < m_changeTime) return;
    m_modeChange = false;
    // The steps add up to the way back up to rounding: everything comes to rest exactly.
    for (auto [word, rest] : {std::pair{m_titleWord, m_titleRest}, std::pair{m_buttonWord, m_buttonRest},
                              std::pair{m_tabWord, m_tabRest}}) {
        if (word != nullptr) word->MoveTo(rest[0], rest[1], word->m_z);
    }
    if (m_tabWord != nullptr) m_tabWord->SetAlpha(1.0f);
    SnapStrips();
    if (!m_closetMode) {
        // Shown first, so ShowPrices can then hide those of an empty row.
        for (NumberPatch& patch : m_numberPatches) patch.SetVisible(true);
        ShowPrices();
    }
}

void Shop::StartCharacterChange() {
    // Only takes the measures for the way out; the character itself is switched in
    // UpdateCharacterChange at the end of that way.
    m_frame = 0;
    m_characterChange = true;
    m_outPhase = true;
    Character* character = m_character.Get();
    m_nameWord = FindWord(NameWordOfKind(character != nullptr ? character->GetType() : 0));
    if (m_nameWord != nullptr) {
        m_nameRest[0] = m_nameWord->m_x;
        m_nameRest[1] = m_nameWord->m_y;
    }
    m_nameStep = StepOver(m_nameTravel);
    m_characterStep = StepOver(kCharacterOut);
    StripOutSteps();
}

void Shop::UpdateCharacterChange() {
    const float sign = m_outPhase ? 1.0f : -1.0f;
    m_glowStrip.Move(0.0f, sign * m_glowStripStep, 0.0f);
    m_diffuseStrip.Move(0.0f, sign * m_diffuseStripStep, 0.0f);
    if (m_nameWord != nullptr) m_nameWord->Move(0.0f, -sign * m_nameStep, 0.0f);
    // PoseCharacter leaves the place alone during the change, so these steps add up to 500 out and
    // 500 back.
    if (Character* character = m_character.Get()) character->Translate(sign * m_characterStep, 0.0f, 0.0f);
    if (!m_outPhase) {
        ++m_frame;
        if (m_nameWord != nullptr) {
            m_nameWord->SetAlpha(m_changeTime > 0 ? static_cast<float>(m_frame) / ChangeFrames() : 1.0f);
        }
        if (m_frame < m_changeTime) return;
        m_characterChange = false;
        if (m_nameWord != nullptr) {
            m_nameWord->MoveTo(m_nameRest[0], m_nameRest[1], m_nameWord->m_z);
            m_nameWord->SetAlpha(1.0f);
        }
        SnapStrips();
        if (!m_closetMode) ShowPrices();
        return;
    }
    if (m_nameWord != nullptr) m_nameWord->SetAlpha(m_frame == 0 ? 1.0f : 1.0f / static_cast<float>(m_frame));
    ++m_frame;
    if (m_frame < m_changeTime) return;

    // The switch: the next character comes in where this one went.
    const float nameEnd = m_nameWord != nullptr ? m_nameWord->m_y : 0.0f;
    float glowFirst[2], diffuseFirst[2];
    // Has to come before FillStrips, which empties the strips these places are read from.
    FirstItemAt(m_glowStrip, glowFirst, m_glowStripStep);
    FirstItemAt(m_diffuseStrip, diffuseFirst, m_diffuseStripStep);
    if (m_nameWord != nullptr) {
        m_nameWord->SetVisible(false);
        m_nameWord->MoveTo(m_nameRest[0], m_nameRest[1], m_nameWord->m_z);
        m_nameWord->SetAlpha(1.0f);
    }
    m_glowStrip.SetVisible(false);
    m_diffuseStrip.SetVisible(false);
    Character* old = m_character.Get();
    Vector3 at;
    if (old != nullptr) {
        at = Vector3(old->m_position.x, old->m_position.y, old->m_position.z);
        // The snake stands off the common place by m_snakeOffset. At x 503 with an offset of 3 the
        // place is 500, and the offset is added again only for a next snake.
        if (old->GetType() == ObjectType::Snake) at = at - m_snakeOffset;
        // Skins only tried on stay in the shop: the character leaves in what it wore.
        if (!m_closetMode) {
            // Done before the switch, while m_character still is the one leaving.
            ApplyDiffuseSkin(old, m_keptDiffusePath);
            ApplyGlowSkin(old, m_keptGlowPath);
        }
    }
    const int32_t oldKind = KindOfName(m_characterName);
    const int32_t nextKind = oldKind == ObjectType::Frog      ? ObjectType::Pelican
                             : oldKind == ObjectType::Pelican ? ObjectType::Snake
                                                              : ObjectType::Frog;
    // nextKind is one of the three known kinds, so the name is not null here, which a std::string
    // could not take.
    m_characterName = NameOfKind(nextKind);
    FillStrips(m_characterName);
    auto change = MakeMessage<MsgSwitchCharacter>();
    change.value = nextKind;
    Broadcast(change);
    // The new character is asked for right after the switch, so the switch has to be done within
    // the broadcast.
    auto get = MakeMessage<MsgGetCharacter>();
    Broadcast(get);
    Character* next = get.character;
    m_character = next;
    // Curled first and placed later: PlaceSnake carries the body along, so the curl is kept.
    if (next != nullptr && next->GetType() == ObjectType::Snake) LayOutSnake(next);
    m_nameWord = FindWord(NameWordOfKind(nextKind));
    if (m_nameWord != nullptr) {
        m_nameRest[0] = m_nameWord->m_x;
        m_nameRest[1] = m_nameWord->m_y;
        m_nameWord->SetVisible(true);
        m_nameWord->SetAlpha(0.0f);
        m_nameWord->MoveTo(m_nameWord->m_x, nameEnd, m_nameWord->m_z);
    }
    if (next != nullptr) {
        if (next->GetType() == ObjectType::Snake) {
            auto* snake = dynamic_cast<Snake*>(next);
            if (snake != nullptr) PlaceSnake(*snake, at + m_snakeOffset);
        } else {
            next->SetPosition(at.x, at.y, at.z, 0.0f);
        }
        if (!m_closetMode) {
            // The new character's own worn skins replace the kept paths, for the next time the
            // tried ones are taken off.
            const std::vector<MeshRenderable*> meshes = MeshesOf(next);
            m_keptDiffusePath = meshes.empty() ? std::string() : TexturePath(meshes.front()->m_diffuse);
            m_keptGlowPath = meshes.empty() ? std::string() : TexturePath(meshes.front()->m_emissive);
        }
    }
    PlaceStrips(glowFirst, diffuseFirst);
    // The saved skin is selected before StripInSteps, which measures from the selected icon.
    SelectCurrentSkins(nextKind);
    StripInSteps();
    m_frame = 0;
    m_outPhase = false;
}
