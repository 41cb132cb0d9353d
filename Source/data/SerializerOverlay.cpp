/*
 * Turns a screen object into an XML file and builds a screen back from one. Saving writes what all
 * screens share first, then the settings of the screen's kind. Loading takes the kind from the
 * type id in the root, asks by broadcast for an object of that type, fills it from the file and
 * initialises it as the last step. Both directions use the same table of element names and the
 * same list of float settings, so a change there affects reading and writing alike. Images and
 * their textures are also obtained by broadcast while the file is read.
 */
#include <utility>
#include <vector>

#include "data/FileRanges.h"
#include "data/Serializer.h"
#include "engine/Console.h"
#include "objects/ObjectType.h"
#include "platform/Paths.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "screens/CreditLayer.h"
#include "screens/Credits.h"
#include "screens/Hud.h"
#include "screens/LevelSplash.h"
#include "screens/LoadingScreen.h"
#include "screens/Overlay.h"
#include "screens/PauseMenu.h"
#include "screens/Shop.h"
#include "screens/SplashScreen.h"
#include "screens/WinScreen.h"

// Assets/Overlays/<name>.xml: one screen. The root "Overlay" carries the
// screen's type id and holds one element named after the kind, with the
// "Object" block, the images in name order, the number patches, the words,
// the three sound names and the kind's own settings.

namespace {

constexpr const char* kOverlayFolder = "Assets/Overlays/";

// The kind element of each screen type; null for every other type, the plain
// overlay (55) among them.
const char* OverlayElementName(int32_t type) {
    // Saving and loading both refuse a type that gets null here, so a new screen kind needs a case
    // before it can be stored. Renaming an element leaves existing files of that kind without a
    // match, and they give no overlay.
    switch (type) {
        case ObjectType::MainMenu: return "MainMenu";
        case ObjectType::PauseMenu: return "PauseMenu";
        case ObjectType::SplashScreen: return "SplashScreen";
        case ObjectType::Hud: return "Hud";
        case ObjectType::WinScreen: return "WinScreen";
        case ObjectType::LoadingScreen: return "LoadingScreen";
        case ObjectType::OptionMenu: return "OptionMenu";
        case ObjectType::Shop: return "Shop";
        case ObjectType::Credits: return "Credits";
        case ObjectType::LevelSplash: return "LevelSplash";
        default: return nullptr;
    }
}

using FloatSetting = std::pair<const char*, float*>;

// The float attributes of a kind, in writing order. The object was made for
// its type id, so its class is the kind's; a mismatch gives no settings.
std::vector<FloatSetting> FloatSettings(Overlay& overlay) {
    // The pointers lead into the overlay itself: SaveOverlay reads through them and LoadOverlay
    // writes through them, so the list must not outlive the object. MainMenu and OptionMenu have
    // no case and get an empty list.
    switch (overlay.GetType()) {
        case ObjectType::PauseMenu:
            if (auto* o = dynamic_cast<PauseMenu*>(&overlay)) {
                return {{"TopFrameDistance", &o->m_topFrameDistance}, {"TopFrameSpeed", &o->m_topFrameSpeed}};
            }
            break;
        case ObjectType::SplashScreen:
            if (auto* o = dynamic_cast<SplashScreen*>(&overlay)) return {{"ShowTime", &o->m_showTime}};
            break;
        case ObjectType::Hud:
            if (auto* o = dynamic_cast<Hud*>(&overlay)) return {{"Time", &o->m_time}};
            break;
        case ObjectType::WinScreen:
            if (auto* o = dynamic_cast<WinScreen*>(&overlay)) {
                return {{"CountSpeed", &o->m_countSpeed},
                        {"InBetweenTime", &o->m_inBetweenTime},
                        {"CameraSpeed", &o->m_cameraSpeed},
                        {"CameraRotation", &o->m_cameraRotation},
                        {"StartTime", &o->m_startTime},
                        {"EndCountFrequency", &o->m_endCountFrequency},
                        {"EndCountAmplitude", &o->m_endCountAmplitude}};
            }
            break;
        case ObjectType::LoadingScreen:
            if (auto* o = dynamic_cast<LoadingScreen*>(&overlay)) return {{"ScaleSpeed", &o->m_scaleSpeed}};
            break;
        case ObjectType::Shop:
            if (auto* o = dynamic_cast<Shop*>(&overlay)) {
                return {{"CharacterRotationSpeed", &o->m_characterRotationSpeed},
                        {"CharacterAngle", &o->m_characterAngle},
                        {"ChangeYSafeZone", &o->m_changeYSafeZone},
                        {"ChangeXSafeZone", &o->m_changeXSafeZone}};
            }
            break;
        case ObjectType::Credits:
            if (auto* o = dynamic_cast<Credits*>(&overlay)) {
                return {{"StartTime", &o->m_startTime}, {"InBetweenTime", &o->m_inBetweenTime}};
            }
            break;
        case ObjectType::LevelSplash:
            if (auto* o = dynamic_cast<LevelSplash*>(&overlay)) return {{"FadeTime", &o->m_fadeTime}};
            break;
        default:
            break;
    }
    return {};
}

// An overlay's words carry the letter that adding gave them; reading drops
// it so that adding again gives the same name back. A word without a name
// has no letter to drop and is added under a letter alone.
void DropSuffix(std::string& name, const std::string& file) {
    // Calling pop_back on an empty string is undefined, so this case has to leave first.
    if (name.empty()) {
        ConsoleLine(file.c_str(), "a \"Word\" has no name; it is named by its letter alone");
        return;
    }
    // Just the last character goes: a word saved as "ScoreA" becomes "Score", and adding it puts a
    // letter on again. Without this step the name would grow by one letter with each save and
    // load.
    name.pop_back();
}

}  // namespace

// ---- Images and words ---------------------------------------------------------

void Serializer::WriteUiElement(TiXmlElement& parent, const UIQuad& quad) {
    // Screen images, digits and word images all use this element. Depth travels as the third
    // number of "Position", while the third number of "Scale" is a filler that ReadUiElement
    // ignores.
    TiXmlElement* ui = xml::AddElement(parent, "UI");
    xml::WriteText(*ui, "Texture", quad.TexturePath());
    xml::WriteVector3(*ui, "Position", quad.m_x, quad.m_y, quad.m_depth);
    xml::WriteVector3(*ui, "Scale", quad.m_width, quad.m_height, 0.0f);
}

// Returns null when the element gives no image, and the callers test for that before adding the
// result. A missing "Texture" and an empty one differ: the first skips the element before a quad
// is asked for, the second still makes a quad with its position and size.
UIQuad* Serializer::ReadUiElement(const TiXmlElement* ui, const std::string& file) {
    const char* path = xml::AttributeText(ui, "Texture");
    if (path == nullptr) {
        ConsoleLine(file.c_str(), "a \"UI\" has no \"Texture\"; the image is skipped");
        return nullptr;
    }
    auto create = MakeMessage<MsgCreateUiQuad>();
    Broadcast(create);
    UIQuad* quad = create.quad;
    if (quad == nullptr) return nullptr;
    const Vector3 position = xml::ReadVector3(ui, "Position");
    quad->m_x = position.x;
    quad->m_y = position.y;
    quad->m_depth = position.z;
    const Vector3 scale = xml::ReadVector3(ui, "Scale");
    quad->m_width = scale.x;
    quad->m_height = scale.y;
    // An image written without a texture comes back without one; an empty
    // path is never asked for.
    if (path[0] != '\0' && CheckAssetPath(path, "texture")) {
        auto texture = MakeMessage<MsgGetTexture>();
        texture.path = path;
        Broadcast(texture);
        quad->m_texture = texture.texture;
        // Under the stand-in of an image that did not load, the quad keeps the
        // path the file names, to write it back.
        if (texture.texture != nullptr && !texture.texture->IsImageAt(path)) quad->m_missingTexture = path;
    }
    // The quad is returned even when its path was turned down or the texture lookup gave null, so
    // the image keeps its place and size on the screen.
    return quad;
}

void Serializer::WriteWordElement(TiXmlElement& parent, const Word& word) {
    TiXmlElement* element = xml::AddElement(parent, "Word");
    xml::WriteText(*element, "Name", word.m_name);
    xml::WriteVector3(*element, "Position", word.m_x, word.m_y, word.m_z);
    xml::WriteVector3(*element, "Scale", word.m_halfWidth, word.m_halfHeight, 0.0f);
    // Null entries leave no trace in the file, so the images after them move up: a list of A,
    // null, B comes back as A, B.
    for (const UIQuad* quad : word.m_quads) {
        if (quad != nullptr) WriteUiElement(*element, *quad);
    }
}

void Serializer::ReadWordElement(const TiXmlElement* element, Word& word, const std::string& file) {
    // The centre and size are the images' own; "Position" and "Scale" are not read.
    word.m_name = xml::ReadText(element, "Name");
    for (const TiXmlElement* ui : xml::Children(element, "UI")) {
        if (UIQuad* quad = ReadUiElement(ui, file)) word.m_quads.push_back(quad);
    }
    // Has to follow the loop, since the bounds are taken from the images just added.
    word.ComputeBounds(true);
}

// ---- Overlay files ------------------------------------------------------------

bool Serializer::SaveOverlay(Overlay& overlay, const std::string& name) {
    // This refusal and the one for a type without a kind element come before a document exists, so
    // an existing file stays as it was.
    if (!CheckSafeFileName(name, "overlay")) return false;
    const char* kind = OverlayElementName(overlay.GetType());
    if (kind == nullptr) {
        ConsoleLine("Serializer", "Overlay %s has the type %d, which no overlay file holds; it is not written",
                    name.c_str(), overlay.GetType());
        return false;
    }
    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, "Overlay");
    xml::WriteInt(*root, "Type", overlay.GetType());
    TiXmlElement* element = xml::AddElement(*root, kind);

    WriteObjectPart(*element, overlay);
    // The key of m_images is not written; on loading, AddImage receives the quad alone.
    for (const auto& [imageName, quad] : overlay.m_images) {
        if (quad != nullptr) WriteUiElement(*element, *quad);
    }
    for (const NumberPatch& patch : overlay.m_numberPatches) {
        TiXmlElement* patchElement = xml::AddElement(*element, "NumberPatch");
        xml::WriteVector3(*patchElement, "Position", patch.m_x, patch.m_y, patch.m_z);
        xml::WriteVector3(*patchElement, "Scale", patch.m_halfWidth, patch.m_halfHeight, 0.0f);
        for (const UIQuad* digit : patch.m_digits) {
            if (digit != nullptr) WriteUiElement(*patchElement, *digit);
        }
    }
    for (const Word& word : overlay.m_words) WriteWordElement(*element, word);
    xml::WriteText(*element, "ButtonTransition", overlay.m_buttonTransition);
    xml::WriteText(*element, "ButtonPress", overlay.m_buttonPress);
    xml::WriteText(*element, "Start", overlay.m_start);

    for (const auto& [attribute, field] : FloatSettings(overlay)) xml::WriteFloat(*element, attribute, *field);
    // The branches below hold the settings that do not fit the float list: vectors, an integer and
    // nested credit layers. A kind with such values needs a branch here and a matching one in
    // LoadOverlay.
    if (auto* shop = dynamic_cast<Shop*>(&overlay)) {
        xml::WriteVector4(*element, "CharacterPosition", shop->m_characterPosition);
        xml::WriteVector4(*element, "CharacterUp", shop->m_characterUp);
        xml::WriteVector3(*element, "SnakeOffset", shop->m_snakeOffset);
        xml::WriteInt(*element, "ChangeTime", shop->m_changeTime);
    } else if (auto* credits = dynamic_cast<Credits*>(&overlay)) {
        for (const CreditLayer& layer : credits->m_layers) {
            TiXmlElement* layerElement = xml::AddElement(*element, "CreditLayer");
            for (const Word& line : layer.m_children) WriteWordElement(*layerElement, line);
            xml::WriteFloat(*layerElement, "OnScreenTime", layer.m_onScreenTime);
        }
    } else if (auto* splash = dynamic_cast<LevelSplash*>(&overlay)) {
        // The word scale has two components; z is always written as 0.
        xml::WriteVector3(*element, "WordScale", splash->m_wordScale[0], splash->m_wordScale[1], 0.0f);
        xml::WriteVector3(*element, "WordPos", splash->m_wordPos);
    }
    // The extension is added here, while LoadOverlay expects it in its argument: saving under
    // "Shop" writes "Assets/Overlays/Shop.xml", and loading that file takes "Shop.xml".
    return xml::SaveDocument(document, FilePath(kOverlayFolder + name + ".xml"));
}

// The file, its type id and its kind element are all checked before an object is asked for, so a
// file that fails one of these tests returns null with nothing created.
Overlay* Serializer::LoadOverlay(const std::string& fileName) {
    if (!CheckSafeFileName(fileName, "overlay file")) return nullptr;
    const std::string file = kOverlayFolder + fileName;
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(file)) != xml::LoadResult::kLoaded) return nullptr;
    const TiXmlElement* root = xml::FirstElement(&document);
    const int32_t type = xml::ReadInt(root, "Type", -1);
    const char* kind = OverlayElementName(type);
    if (kind == nullptr) {
        ConsoleLine(file.c_str(), "the type %d is no screen; no overlay is made", type);
        return nullptr;
    }
    // The type id decides the kind and the element has to agree with it: a file with the Hud's id
    // but just a "Shop" element stops here.
    const TiXmlElement* element = xml::FirstChild(root, kind);
    if (element == nullptr) {
        ConsoleLine(file.c_str(), "the file has no \"%s\" element; no overlay is made", kind);
        return nullptr;
    }
    auto create = MakeMessage<MsgCreateObject>();
    create.type = type;
    Broadcast(create);
    // The cast gives null both when no object was made and when the object is not an overlay, so
    // one test covers both.
    auto* overlay = dynamic_cast<Overlay*>(create.object);
    if (overlay == nullptr) {
        ConsoleLine(file.c_str(), "no screen of type %d could be made", type);
        return nullptr;
    }

    // The object block is read as in level files, from a read-only copy of
    // the element.
    xml::Document objectPart;
    objectPart.CopyFrom(*element);
    ReadObjectPart(objectPart.RootElement(), *overlay);
    for (const TiXmlElement* ui : xml::Children(element, "UI")) {
        if (UIQuad* quad = ReadUiElement(ui, file)) overlay->AddImage(quad);
    }
    for (const TiXmlElement* patchElement : xml::Children(element, "NumberPatch")) {
        NumberPatch patch;
        for (const TiXmlElement* ui : xml::Children(patchElement, "UI")) {
            if (UIQuad* digit = ReadUiElement(ui, file)) patch.m_digits.push_back(digit);
        }
        const Vector3 position = xml::ReadVector3(patchElement, "Position");
        // The digits are already in the patch when position and size are set, so both setters work
        // on the complete set of images.
        patch.SetPosition(position.x, position.y, position.z);
        const Vector3 scale = xml::ReadVector3(patchElement, "Scale");
        patch.SetSize(scale.x, scale.y);
        overlay->AddNumberPatch(patch);
    }
    for (const TiXmlElement* wordElement : xml::Children(element, "Word")) {
        Word word;
        ReadWordElement(wordElement, word, file);
        DropSuffix(word.m_name, file);
        overlay->AddWord(word);
    }
    // A missing sound name leaves the one the overlay has.
    xml::QueryText(element, "ButtonTransition", overlay->m_buttonTransition);
    xml::QueryText(element, "ButtonPress", overlay->m_buttonPress);
    xml::QueryText(element, "Start", overlay->m_start);

    // These fields are overwritten with what ReadFloat gives, even if the file lacks the
    // attribute, whereas the sound names above keep their old value in that case.
    for (const auto& [attribute, field] : FloatSettings(*overlay)) *field = xml::ReadFloat(element, attribute);
    if (auto* shop = dynamic_cast<Shop*>(overlay)) {
        shop->m_characterPosition = xml::ReadVector4(element, "CharacterPosition");
        shop->m_characterUp = xml::ReadVector4(element, "CharacterUp");
        shop->m_snakeOffset = xml::ReadVector3(element, "SnakeOffset");
        shop->m_changeTime = ReadIntInRange(element, "ChangeTime", -1, FileRange::kMaxFrames, -1, file);
    } else if (auto* credits = dynamic_cast<Credits*>(overlay)) {
        for (const TiXmlElement* layerElement : xml::Children(element, "CreditLayer")) {
            // The layer is made inside the credits first and then filled through the reference, so
            // its lines, time and bounds go straight into the stored layer.
            CreditLayer& layer = credits->AddLayer();
            for (const TiXmlElement* wordElement : xml::Children(layerElement, "Word")) {
                Word line;
                ReadWordElement(wordElement, line, file);
                DropSuffix(line.m_name, file);
                layer.AddChild(line, true, false);
            }
            layer.m_onScreenTime = xml::ReadFloat(layerElement, "OnScreenTime");
            layer.ComputeBounds(true);
        }
    } else if (auto* splash = dynamic_cast<LevelSplash*>(overlay)) {
        const Vector3 scale = xml::ReadVector3(element, "WordScale");
        splash->m_wordScale[0] = scale.x;
        splash->m_wordScale[1] = scale.y;
        splash->m_wordPos = xml::ReadVector3(element, "WordPos");
    }

    // Init comes last so that it finds the object block, images, patches, words and settings in
    // place. Called earlier, it would run on a screen that does not have the file's values yet.
    overlay->Init();
    return overlay;
}
