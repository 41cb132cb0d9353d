#pragma once

#include "editor/ArtPropTool.h"
#include "editor/Tool.h"

// The editor's tools in creation order: class, tool path, the tool base its
// kind builds on, the object type id it makes and edits, and whether it is
// hidden from the "Tools" bar. The order matters: the first tool whose
// IsToolFor accepts an object is the one that selects it, and the "Tools"
// bar lists its buttons in this order.
//
// An X row makes a tool that does what the Tool base does for its type id.
// A tool kind with behaviour of its own has its own class file, included
// below, and an O row.
#define ZEPALUNE_TOOLS(X, O) \
    X(AudioTool, "Audio", "Tool", 54, false) \
    X(RivudezizTool, "Rivudeziz", "RigidBodyTool", 2, false) \
    X(FogTool, "Art/Fog", "Tool", 63, false) \
    X(BoosterTubeTool, "Toys/BoosterTube", "CollectionCurveTool", 24, false) \
    X(LandTool, "Geometry/Land", "CollectionPolygonTool", 12, false) \
    O(ArtPropTool, "Art/Prop", "InteractableTool", 34, false) \
    X(LightTool, "Light/Directional", "InteractableTool", 35, false) \
    X(SpotLightTool, "Light/Spot", "LightTool", 35, false) \
    X(PointLightTool, "Light/Point", "LightTool", 35, false) \
    X(ZepapodFrogTool, "Zepapod/ZepaFrog", "ZepapodTool", 31, false) \
    X(ZepapodPelicanTool, "Zepapod/ZepaPelican", "ZepapodTool", 31, false) \
    X(ZepapodSnakeTool, "Zepapod/ZepaSnake", "ZepapodTool", 31, false) \
    X(ZepaBallTool, "Zepaball/Single", "InteractableTool", 36, false) \
    X(ZepaballLineTool, "Zepaball/Line", "CollectionLineTool", 42, false) \
    X(ZepaballCircleTool, "Zepaball/Circle", "CollectionCircleTool", 43, false) \
    X(ZepaballCurveTool, "Zepaball/Curve", "CollectionCurveTool", 44, false) \
    X(PoleLaunchTool, "Pole/Launch", "PoleTool", 18, false) \
    X(PoleRotatorTool, "Pole/Rotator", "PoleTool", 20, false) \
    X(PoleSwingerTool, "Pole/Swinger", "PoleTool", 19, false) \
    X(CameraTargetTool, "Camera/Target", "CameraTool", 29, false) \
    X(CameraTargetZoomTool, "Camera/TargetZoom", "CameraTargetTool", 29, false) \
    X(CameraStaticTool, "Camera/Static", "CameraTool", 29, false) \
    X(CameraTransitionTool, "Camera/Transtion", "CameraStaticTool", 29, false) \
    X(CameraCutSceneTool, "Camera/CutScene", "CameraTool", 29, false) \
    X(LogicalDeathTriggerTool, "DeathTrigger/Box", "InteractableTool", 32, false) \
    X(PhysicalDeathTriggerTool, "DeathTrigger/Dynamic", "InteractableTool", 33, false) \
    X(TilableDeathTriggerTool, "DeathTrigger/Tile", "InteractableTool", 33, false) \
    X(HornetTool, "Enemy/Hornet", "EnemyTool", 6, false) \
    X(VultureLineTool, "Enemy/VultureLine", "VultureTool", 7, false) \
    X(VultureCurveTool, "Enemy/VutlureCurve", "VultureTool", 7, false) \
    X(SnailTool, "Enemy/Snail", "EnemyTool", 4, false) \
    X(TigerTool, "Enemy/Tiger", "EnemyTool", 5, false) \
    X(WallTool, "Barrage/Wall", "BarrageTool", 39, false) \
    X(GateTool, "Gate/NormalGate", "BarrageTool", 38, false) \
    X(GateSwitchTool, "Gate/SwitchGate", "GateTool", 49, false) \
    X(GateBattleTool, "Gate/BattleGate", "GateTool", 48, false) \
    X(BasisArtPropTool, "Art/Collection", "BasisTool", 46, false) \
    X(BasisLandTool, "Geometry/LandSet", "BasisTool", 47, false) \
    X(EdgeTool, "Art/Edge", "InteractableTool", 53, false) \
    X(SwitchTool, "GenericSwitch", "TriggerTool", 41, true) \
    X(BattleTool, "Battle", "TriggerTool", 40, true) \
    X(SwitchCreateTool, "Trigger/Switch/CreateSwitch", "SwitchTool", 50, false) \
    X(SwitchMoveTool, "Trigger/Switch/MoveSwitch", "SwitchTool", 51, false) \
    X(TriggerMoveTool, "Trigger/AreaOfEffect/MoveTrigger", "TriggerTool", 52, false) \
    X(ReplayTool, "Record/Replay", "RecordTool", 73, false) \
    X(AnalogDirectiveTriggerTool, "Directive/AnalogTrigger", "TriggerTool", 92, false) \
    X(TriggerDirectiveTriggerTool, "Directive/TriggerTrigger", "TriggerTool", 92, false) \
    X(AnalogDirectiveTool, "Directive/AnalogDirective", "DirectiveTool", 90, false) \
    X(TriggerDirectiveTool, "Directive/TriggerDirective", "DirectiveTool", 91, false) \
    X(MainMenuTool, "Overlay/MainMenu", "OverlayTool", 56, false) \
    X(PauseMenuTool, "Overlay/PauseMenu", "OverlayTool", 57, false) \
    X(WinScreenTool, "Overlay/WinScreen", "OverlayTool", 60, false) \
    X(HudTool, "Overlay/Hud", "OverlayTool", 59, false) \
    X(SplashScreenTool, "Overlay/SplashScreen", "OverlayTool", 58, false) \
    X(LoadingScreenTool, "Overlay/LoadingScreen", "OverlayTool", 61, false) \
    X(VineTool, "Art/Vines", "InteractableTool", 64, false) \
    X(TriggerCreateTool, "Trigger/AreaOfEffect/CreateTrigger", "TriggerTool", 65, false) \
    X(TriggerDestroyTool, "Trigger/AreaOfEffect/DestroyTrigger", "TriggerTool", 66, false) \
    X(SwitchDestroyTool, "Trigger/Switch/DestroySwitch", "SwitchTool", 67, false) \
    X(BattleCreateTool, "Trigger/Battle/CreateBattle", "BattleTool", 68, false) \
    X(BattleMoveTool, "Trigger/Battle/MoveBattle", "BattleTool", 69, false) \
    X(BattleDestroyTool, "Trigger/Battle/DestroyBattle", "BattleTool", 70, false) \
    X(OptionMenuTool, "Overlay/OptionMenu", "OverlayTool", 72, false) \
    X(PortalTool, "Portal", "InteractableTool", 75, true) \
    X(TrampolineTool, "Toys/Trampoline", "InteractableTool", 76, false) \
    X(PortalTunnelTool, "Toys/Portals", "InteractableTool", 77, false) \
    X(VacuumTubeTool, "Toys/VacuumTube", "CollectionCurveTool", 78, false) \
    X(ChallengePodTool, "Zepapod/ChallengePod", "ZepapodTool", 31, false) \
    X(LevelPodTool, "Zepapod/LevelPod", "ZepapodTool", 31, false) \
    X(CheckPointTriggerTool, "CheckPointTrigger", "TriggerTool", 84, true) \
    X(DeathBallTool, "DeathBall/StaticDeathBall", "InteractableTool", 85, false) \
    X(AttackDeathBallTool, "DeathBall/AttackDeathBall", "DeathBallTool", 85, false) \
    X(FollowDeathBallTool, "DeathBall/FollowDeathBall", "DeathBallTool", 85, false) \
    X(StalkDeathBallTool, "DeathBall/StalkDeathBall", "DeathBallTool", 85, false) \
    X(ShopTool, "Overlay/Shop", "OverlayTool", 86, false) \
    X(ShopPodTool, "Zepapod/ShopPod", "ZepapodTool", 31, false) \
    X(CreditsTool, "Overlay/Credits", "OverlayTool", 87, false) \
    X(CreditsPodTool, "Zepapod/CreditsPod", "ZepapodTool", 31, false) \
    X(LevelSplashTool, "Overlay/LevelSplash", "OverlayTool", 88, false) \
    X(TriggerHoldDirectiveTool, "Directive/TriggerHoldDirective", "DirectiveTool", 93, false) \
    X(TriggerHoldDirectiveTriggerTool, "Directive/TriggerHoldTrigger", "TriggerTool", 92, false)

constexpr int kToolCount = 81;

#define ZEPALUNE_TOOL_CLASS(name, path, base, type, hidden)                           \
    class name : public Tool {                                                        \
    public:                                                                           \
        name(GameEngine& engine, const Vector4* cursor, const uint32_t* input)        \
            : Tool(engine, cursor, input) {                                           \
            m_toolPath = path;                                                        \
            m_objectType = type;                                                      \
            m_hiddenFromToolsBar = hidden;                                            \
        }                                                                             \
    };
#define ZEPALUNE_OWN_TOOL_CLASS(name, path, base, type, hidden)
ZEPALUNE_TOOLS(ZEPALUNE_TOOL_CLASS, ZEPALUNE_OWN_TOOL_CLASS)
#undef ZEPALUNE_OWN_TOOL_CLASS
#undef ZEPALUNE_TOOL_CLASS

// One row of the catalogue, for the tool box, the "Tools" bar and tests.
struct ToolCatalogueRow {
    const char* className;
    const char* path;
    const char* base;
    int type;
    bool hidden;
};
extern const ToolCatalogueRow kToolCatalogue[kToolCount];

// The size of the largest tool class, for the tool pool's blocks.
std::size_t LargestToolSize();
// Builds the tool of a catalogue row in a block of at least LargestToolSize.
Tool* BuildTool(int row, void* block, GameEngine& engine, const Vector4* cursor, const uint32_t* input);
