#pragma once

#include <list>
#include <string>
#include <vector>

#include "editor/tools/OverlayTool.h"

class CreditLayer;
class Credits;

// The credits roll's tool: on top of the overlay tool, every layer of the
// roll with its time, its place in the roll, whether it receives the Words
// of the word buttons, and its visibility; "AddLayer" adds an empty layer
// at the end, and the roll's two timings.
class CreditsTool : public OverlayTool {
public:
    CreditsTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input);

    void Stop() override;
    void ApplyValues() override;
    void Select(Object* object) override;
    void InitNewObject() override;
    void BuildBars() override;
    // A registered Word goes into the selected layer, as a line of its own.
    void ApplyWordList(Word* word) override;

    void AddLayer();
    void RebuildLayers();
    Credits* GetCredits() const;

    struct LayerRecord {
        std::string name;
        float time = 0.0f;
        bool selected = false;
        bool visible = true;
        CreditLayer* layer = nullptr;
        int order = 0;
        int index = 0;
    };

    // "CreditsA0" for the first layer: a letter for each of 26 layers, then
    // the next digit.
    static std::string LayerName(int index);

    float m_inBetweenTime = 0.0f;
    float m_startTime = 0.0f;
    std::string m_selectedLayerName;
    int m_selectedLayerIndex = 0;
    std::list<LayerRecord> m_layerRecords;

private:
    // Carries one record's edit into the roll; true when the layers were
    // rebuilt, so that the walk starts again.
    bool ApplyLayerRecord(LayerRecord& record);
    void RemoveLayerVariables();
    std::vector<std::string> m_layerVariableNames;
};
