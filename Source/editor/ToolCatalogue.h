/*
 * Describes every catalogue tool in one macro list and derives the rest from it, so that classes,
 * builders, sizes and table rows cannot drift apart in order. A user of the list passes two
 * macros, one for each kind of row, and gets one expansion per row; here that produces the small
 * tool classes, and the source file produces its tables the same way. The includes come first
 * because the generated classes need their bases complete and the size and builder tables need
 * every class. ToolBox then builds the tools by row number, from 0 to kToolCount - 1.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/InteractableTool.h"
#include "editor/RigidBodyTool.h"
#include "editor/Tool.h"
#include "editor/tools/ArtPropTool.h"
#include "editor/tools/AttackDeathBallTool.h"
#include "editor/tools/AudioTool.h"
#include "editor/tools/BarrageTool.h"
#include "editor/tools/BasisArtPropTool.h"
#include "editor/tools/BasisLandTool.h"
#include "editor/tools/BasisTool.h"
#include "editor/tools/BattleTool.h"
#include "editor/tools/BoosterTubeTool.h"
#include "editor/tools/CameraCutSceneTool.h"
#include "editor/tools/CameraStaticTool.h"
#include "editor/tools/CameraTargetTool.h"
#include "editor/tools/CameraTargetZoomTool.h"
#include "editor/tools/CameraTool.h"
#include "editor/tools/CameraTransitionTool.h"
#include "editor/tools/ChallengePodTool.h"
#include "editor/tools/CollectionCircleTool.h"
#include "editor/tools/CollectionCurveTool.h"
#include "editor/tools/CollectionLineTool.h"
#include "editor/tools/CollectionPolygonTool.h"
#include "editor/tools/CreditsPodTool.h"
#include "editor/tools/CreditsTool.h"
#include "editor/tools/DeathBallTool.h"
#include "editor/tools/DirectiveTool.h"
#include "editor/tools/EdgeTool.h"
#include "editor/tools/EnemyTool.h"
#include "editor/tools/FogTool.h"
#include "editor/tools/FollowDeathBallTool.h"
#include "editor/tools/GateBattleTool.h"
#include "editor/tools/GateSwitchTool.h"
#include "editor/tools/GateTool.h"
#include "editor/tools/HornetTool.h"
#include "editor/tools/HudTool.h"
#include "editor/tools/LandTool.h"
#include "editor/tools/LevelPodTool.h"
#include "editor/tools/LevelSplashTool.h"
#include "editor/tools/LightTool.h"
#include "editor/tools/LogicalDeathTriggerTool.h"
#include "editor/tools/OverlayTool.h"
#include "editor/tools/PhysicalDeathTriggerTool.h"
#include "editor/tools/PointLightTool.h"
#include "editor/tools/PoleLaunchTool.h"
#include "editor/tools/PoleRotatorTool.h"
#include "editor/tools/PoleSwingerTool.h"
#include "editor/tools/PoleTool.h"
#include "editor/tools/PortalTool.h"
#include "editor/tools/PortalTunnelTool.h"
#include "editor/tools/RecordTool.h"
#include "editor/tools/RivudezizTool.h"
#include "editor/tools/ScreenTool.h"
#include "editor/tools/ShopPodTool.h"
#include "editor/tools/SnailTool.h"
#include "editor/tools/SpotLightTool.h"
#include "editor/tools/StalkDeathBallTool.h"
#include "editor/tools/SwitchTool.h"
#include "editor/tools/TigerTool.h"
#include "editor/tools/TilableDeathTriggerTool.h"
#include "editor/tools/TrampolineTool.h"
#include "editor/tools/TriggerTool.h"
#include "editor/tools/VacuumTubeTool.h"
#include "editor/tools/VineTool.h"
#include "editor/tools/VultureCurveTool.h"
#include "editor/tools/VultureLineTool.h"
#include "editor/tools/VultureTool.h"
#include "editor/tools/ZepaballCircleTool.h"
#include "editor/tools/ZepaballCurveTool.h"
#include "editor/tools/ZepaballLineTool.h"
#include "editor/tools/ZepaBallTool.h"
#include "editor/tools/ZepapodCharacterTool.h"
#include "editor/tools/ZepapodTool.h"

// The editor's tools in creation order: class, tool path, the tool class its
// kind builds on, the object type id it makes and edits, and whether it is
// hidden from the "Tools" bar. The order matters: the first tool whose
// IsToolFor accepts an object is the one that selects it and that sets up an
// object a level reads, and the "Tools" bar lists its buttons in this order.
//
// An X row is a class made here: it derives from its base and does what the
// base does for its path and type id. A tool with behaviour of its own (or a
// row that other rows build on) is an O row: its class has its own file under
// editor/tools/, included above, and sets its path and type itself.
#define ZEPALUNE_TOOLS(X, O) \
    O(AudioTool, "Audio", Tool, 54, false) \
    O(RivudezizTool, "Rivudeziz", RigidBodyTool, 2, false) \
    O(FogTool, "Art/Fog", Tool, 63, false) \
    O(BoosterTubeTool, "Toys/BoosterTube", CollectionCurveTool, 24, false) \
    O(LandTool, "Geometry/Land", CollectionPolygonTool, 12, false) \
    O(ArtPropTool, "Art/Prop", InteractableTool, 34, false) \
    O(LightTool, "Light/Directional", InteractableTool, 35, false) \
    O(SpotLightTool, "Light/Spot", LightTool, 35, false) \
    O(PointLightTool, "Light/Point", LightTool, 35, false) \
    X(ZepapodFrogTool, "Zepapod/ZepaFrog", ZepapodCharacterTool, 31, false) \
    X(ZepapodPelicanTool, "Zepapod/ZepaPelican", ZepapodCharacterTool, 31, false) \
    X(ZepapodSnakeTool, "Zepapod/ZepaSnake", ZepapodCharacterTool, 31, false) \
    O(ZepaBallTool, "Zepaball/Single", InteractableTool, 36, false) \
    O(ZepaballLineTool, "Zepaball/Line", CollectionLineTool, 42, false) \
    O(ZepaballCircleTool, "Zepaball/Circle", CollectionCircleTool, 43, false) \
    O(ZepaballCurveTool, "Zepaball/Curve", CollectionCurveTool, 44, false) \
    O(PoleLaunchTool, "Pole/Launch", PoleTool, 18, false) \
    O(PoleRotatorTool, "Pole/Rotator", PoleTool, 20, false) \
    O(PoleSwingerTool, "Pole/Swinger", PoleTool, 19, false) \
    O(CameraTargetTool, "Camera/Target", CameraTool, 29, false) \
    O(CameraTargetZoomTool, "Camera/TargetZoom", CameraTargetTool, 29, false) \
    O(CameraStaticTool, "Camera/Static", CameraTool, 29, false) \
    O(CameraTransitionTool, "Camera/Transtion", CameraStaticTool, 29, false) \
    O(CameraCutSceneTool, "Camera/CutScene", CameraTool, 29, false) \
    O(LogicalDeathTriggerTool, "DeathTrigger/Box", InteractableTool, 32, false) \
    O(PhysicalDeathTriggerTool, "DeathTrigger/Dynamic", InteractableTool, 33, false) \
    O(TilableDeathTriggerTool, "DeathTrigger/Tile", InteractableTool, 33, false) \
    O(HornetTool, "Enemy/Hornet", EnemyTool, 6, false) \
    O(VultureLineTool, "Enemy/VultureLine", VultureTool, 7, false) \
    O(VultureCurveTool, "Enemy/VutlureCurve", VultureTool, 7, false) \
    O(SnailTool, "Enemy/Snail", EnemyTool, 4, false) \
    O(TigerTool, "Enemy/Tiger", EnemyTool, 5, false) \
    X(WallTool, "Barrage/Wall", BarrageTool, 39, false) \
    O(GateTool, "Gate/NormalGate", BarrageTool, 38, false) \
    O(GateSwitchTool, "Gate/SwitchGate", GateTool, 49, false) \
    O(GateBattleTool, "Gate/BattleGate", GateTool, 48, false) \
    O(BasisArtPropTool, "Art/Collection", BasisTool, 46, false) \
    O(BasisLandTool, "Geometry/LandSet", BasisTool, 47, false) \
    O(EdgeTool, "Art/Edge", InteractableTool, 53, false) \
    O(SwitchTool, "GenericSwitch", TriggerTool, 41, true) \
    O(BattleTool, "Battle", TriggerTool, 40, true) \
    X(SwitchCreateTool, "Trigger/Switch/CreateSwitch", SwitchTool, 50, false) \
    X(SwitchMoveTool, "Trigger/Switch/MoveSwitch", SwitchTool, 51, false) \
    X(TriggerMoveTool, "Trigger/AreaOfEffect/MoveTrigger", TriggerTool, 52, false) \
    X(ReplayTool, "Record/Replay", RecordTool, 73, false) \
    X(AnalogDirectiveTriggerTool, "Directive/AnalogTrigger", TriggerTool, 92, false) \
    X(TriggerDirectiveTriggerTool, "Directive/TriggerTrigger", TriggerTool, 92, false) \
    X(AnalogDirectiveTool, "Directive/AnalogDirective", DirectiveTool, 90, false) \
    X(TriggerDirectiveTool, "Directive/TriggerDirective", DirectiveTool, 91, false) \
    X(MainMenuTool, "Overlay/MainMenu", ScreenTool, 56, false) \
    X(PauseMenuTool, "Overlay/PauseMenu", ScreenTool, 57, false) \
    X(WinScreenTool, "Overlay/WinScreen", ScreenTool, 60, false) \
    O(HudTool, "Overlay/Hud", ScreenTool, 59, false) \
    X(SplashScreenTool, "Overlay/SplashScreen", ScreenTool, 58, false) \
    X(LoadingScreenTool, "Overlay/LoadingScreen", ScreenTool, 61, false) \
    O(VineTool, "Art/Vines", InteractableTool, 64, false) \
    X(TriggerCreateTool, "Trigger/AreaOfEffect/CreateTrigger", TriggerTool, 65, false) \
    X(TriggerDestroyTool, "Trigger/AreaOfEffect/DestroyTrigger", TriggerTool, 66, false) \
    X(SwitchDestroyTool, "Trigger/Switch/DestroySwitch", SwitchTool, 67, false) \
    X(BattleCreateTool, "Trigger/Battle/CreateBattle", BattleTool, 68, false) \
    X(BattleMoveTool, "Trigger/Battle/MoveBattle", BattleTool, 69, false) \
    X(BattleDestroyTool, "Trigger/Battle/DestroyBattle", BattleTool, 70, false) \
    X(OptionMenuTool, "Overlay/OptionMenu", ScreenTool, 72, false) \
    O(PortalTool, "Portal", InteractableTool, 75, true) \
    O(TrampolineTool, "Toys/Trampoline", InteractableTool, 76, false) \
    O(PortalTunnelTool, "Toys/Portals", InteractableTool, 77, false) \
    O(VacuumTubeTool, "Toys/VacuumTube", CollectionCurveTool, 78, false) \
    O(ChallengePodTool, "Zepapod/ChallengePod", ZepapodTool, 31, false) \
    O(LevelPodTool, "Zepapod/LevelPod", ZepapodTool, 31, false) \
    X(CheckPointTriggerTool, "CheckPointTrigger", TriggerTool, 84, true) \
    O(DeathBallTool, "DeathBall/StaticDeathBall", InteractableTool, 85, false) \
    O(AttackDeathBallTool, "DeathBall/AttackDeathBall", DeathBallTool, 85, false) \
    O(FollowDeathBallTool, "DeathBall/FollowDeathBall", DeathBallTool, 85, false) \
    O(StalkDeathBallTool, "DeathBall/StalkDeathBall", DeathBallTool, 85, false) \
    X(ShopTool, "Overlay/Shop", ScreenTool, 86, false) \
    O(ShopPodTool, "Zepapod/ShopPod", ZepapodTool, 31, false) \
    O(CreditsTool, "Overlay/Credits", OverlayTool, 87, false) \
    O(CreditsPodTool, "Zepapod/CreditsPod", ZepapodTool, 31, false) \
    O(LevelSplashTool, "Overlay/LevelSplash", ScreenTool, 88, false) \
    X(TriggerHoldDirectiveTool, "Directive/TriggerHoldDirective", DirectiveTool, 93, false) \
    X(TriggerHoldDirectiveTriggerTool, "Directive/TriggerHoldTrigger", TriggerTool, 92, false)

// Has to equal the number of rows above. Adding a row without raising it fails to compile, because
// the tables then have more initialisers than elements. Too high a count does compile, but the
// surplus builders are null pointers, which BuildTool would call for those rows. So when a row is
// removed, lower the count by one in the same change.
constexpr int kToolCount = 81;

// The base constructor runs first and this body afterwards, so the row's values replace whatever
// the base has set. SwitchCreateTool shows it: its base SwitchTool is listed with type 41 and
// hidden, but the class ends up with type 50, its own path and a visible button. The classes add
// no members or overrides, so any difference in behaviour has to come from the base reading these
// three fields. If a row is to build on another class generated here, it must stand below that
// row, since the classes are defined in list order.
#define ZEPALUNE_TOOL_CLASS(name, path, base, type, hidden)                           \
    class name : public base {                                                        \
    public:                                                                           \
        name(GameEngine& engine, const Vector4* cursor, const uint32_t* input)        \
            : base(engine, cursor, input) {                                           \
            m_toolPath = path;                                                        \
            m_objectType = type;                                                      \
            m_hiddenFromToolsBar = hidden;                                            \
        }                                                                             \
    };
// Expands to nothing, since these classes are defined in their own headers. For such rows the
// path, type and hidden columns reach only the catalogue table, not the tool itself. Changing one
// of them here therefore means making the same change in the class, or the table and the live tool
// will disagree.
#define ZEPALUNE_OWN_TOOL_CLASS(name, path, base, type, hidden)
// The one place where the generated classes are defined. Both helper macros are removed right
// after it, while the list itself stays defined for the source file to expand.
ZEPALUNE_TOOLS(ZEPALUNE_TOOL_CLASS, ZEPALUNE_OWN_TOOL_CLASS)
#undef ZEPALUNE_OWN_TOOL_CLASS
#undef ZEPALUNE_TOOL_CLASS

// One row of the catalogue, for the tool box, the "Tools" bar and tests.
struct ToolCatalogueRow {
    // The class name as text, made from the list by the # operator, so renaming a class renames it
    // here too.
    const char* className;
    // The tool box finds a tool by its m_toolPath, which for generated classes is this same text.
    // The spelling must match wherever a path is asked for, and it has to be unique, because
    // FindTool returns the first match in row order.
    const char* path;
    // Text only: for generated classes the real base comes from the same column, but for the
    // others nothing checks it against the class.
    const char* base;
    // Not unique: the three light tools share 35, and seven pod tools share 31, so an id alone
    // does not identify a tool. The highest id in the list is 93, the last index of the tool box's
    // select filter; a larger one needs kTypeCount raised, or MsgIsTypeSelectable reports it as
    // not selectable.
    int type;
    // Affects the bar alone. A hidden tool is still built, set up and asked by ToolFor whether it
    // edits an object.
    bool hidden;
};
// The index is the row number BuildTool takes, and also the tool's position in ToolBox::Tools(),
// because Init appends them in this order. The order also matters for MsgInitWithTool: each tool
// that accepts the new object applies its defaults in turn, so where two set the same value, the
// later row has the last word.
extern const ToolCatalogueRow kToolCatalogue[kToolCount];

// The size of the largest tool class, for the tool pool's blocks.
std::size_t LargestToolSize();
// Builds the tool of a catalogue row in a block of at least LargestToolSize.
Tool* BuildTool(int row, void* block, GameEngine& engine, const Vector4* cursor, const uint32_t* input);
