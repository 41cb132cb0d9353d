/*
 * Mirrors the layers of a credits roll in editable records and carries changes back. RebuildLayers
 * creates a record per layer and binds bar variables to its fields; ApplyValues compares the
 * records with the roll and writes the differences. Any change to order or visibility rebuilds all
 * records, so pointers and references to them do not outlive a rebuild. The bar variables must be
 * removed before the records they point into are cleared.
 */
#include "editor/tools/CreditsTool.h"

#include "engine/Console.h"
#include "platform/BarLayer.h"
#include "rendering/UIQuad.h"
#include "screens/CreditLayer.h"
#include "screens/Credits.h"

CreditsTool::CreditsTool(GameEngine& engine, const Vector4* cursor, const uint32_t* input)
    : OverlayTool(engine, cursor, input) {
    m_toolPath = "Overlay/Credits";
    m_objectType = ObjectType::Credits;
}

Credits* CreditsTool::GetCredits() const { return dynamic_cast<Credits*>(EditedOverlay()); }

// Index 0 gives CreditsA0, 25 gives CreditsZ0 and 26 gives CreditsA1. From index 260 the second
// character runs on past 9 into the following ASCII characters, and names repeat from index 1248.
std::string CreditsTool::LayerName(int index) {
    std::string name = "Credits";
    name += static_cast<char>('A' + index % 26);
    name += static_cast<char>('0' + (index / 26) % 48);
    return name;
}

void CreditsTool::BuildBars() {
    OverlayTool::BuildBars();
    TweakBar* parameters = m_bars[1].get();
    parameters->AddFloat("InBetweenTime", &m_inBetweenTime, "w");
    parameters->SetMin("InBetweenTime", 0);
    parameters->AddFloat("StartTime", &m_startTime, "w");
    parameters->SetMin("StartTime", 0);
    // The lambda captures nothing, so it converts to a plain function pointer; the tool travels as
    // the data argument.
    bars::AddButton(
        m_bars[2]->GetBar(), "AddLayer", [](void* data) { static_cast<CreditsTool*>(data)->AddLayer(); }, this, "");
}

void CreditsTool::InitNewObject() {
    OverlayTool::InitNewObject();
    RebuildLayers();
    if (const Credits* credits = GetCredits()) {
        // The fields are loaded from the roll, since ApplyValues writes them back and would
        // otherwise overwrite its timings with old ones.
        m_inBetweenTime = credits->m_inBetweenTime;
        m_startTime = credits->m_startTime;
    }
}

void CreditsTool::Select(Object* object) {
    OverlayTool::Select(object);
    RebuildLayers();
    if (const Credits* credits = GetCredits()) {
        m_inBetweenTime = credits->m_inBetweenTime;
        m_startTime = credits->m_startTime;
    }
}

void CreditsTool::AddLayer() {
    Credits* credits = GetCredits();
    if (credits == nullptr) return;
    credits->AddLayer();
    // The rebuild gives the new layer its record and bar variables.
    RebuildLayers();
}

void CreditsTool::RemoveLayerVariables() {
    for (const std::string& name : m_layerVariableNames) m_bars[1]->RemoveVar(name);
    m_layerVariableNames.clear();
}

// Discards the old records and builds new ones from the roll, in two passes: first the records and
// their lines, then the bar variables. Without credits the bars end up with no layer variables.
void CreditsTool::RebuildLayers() {
    // Must come before the clear, as the bar variables point into the records.
    RemoveLayerVariables();
    m_layerRecords.clear();
    // Only lines that belong to layers are removed; the other word records stay.
    m_wordRecords.remove_if([](const ElementRecord& record) { return record.layerLine; });
    Credits* credits = GetCredits();
    if (credits == nullptr) {
        RebuildElementVariables();
        return;
    }
    int index = 0;
    for (CreditLayer& layer : credits->m_layers) {
        // Records live in a std::list, so the field addresses given to the bar below hold while
        // more records are added.
        LayerRecord& record = m_layerRecords.emplace_back();
        record.name = LayerName(index);
        // With no earlier selection, the first layer is selected.
        if (m_selectedLayerName.empty()) {
            m_selectedLayerName = record.name;
            m_selectedLayerIndex = index;
        }
        // Names follow from the position, so after a move the selection stays with the place in
        // the roll and not with the layer that stood there.
        record.selected = record.name == m_selectedLayerName;
        if (record.selected) m_selectedLayerIndex = index;
        record.time = layer.m_onScreenTime;
        record.visible = layer.m_visible;
        record.layer = &layer;
        // Both start equal; a difference found later means that the order was edited in the bar.
        record.order = record.index = index;
        for (Word& line : layer.m_children) {
            // The layer name in front keeps equally named lines of different layers apart.
            ElementRecord lineRecord = WordRecord(line, record.name + "/" + line.m_name, &layer.m_children);
            lineRecord.layerLine = true;
            m_wordRecords.push_back(lineRecord);
        }
        layer.ComputeBounds(true);
        ++index;
    }
    TweakBar* parameters = m_bars[1].get();
    for (LayerRecord& record : m_layerRecords) {
        const std::string time = "Time" + record.name, order = "Order" + record.name;
        const std::string selected = "Selected" + record.name, visible = "Visible" + record.name;
        parameters->AddFloat(time.c_str(), &record.time, "w");
        parameters->SetMin(time, 0);
        parameters->AddInt(order.c_str(), &record.order, "w");
        parameters->SetMin(order, 0);
        parameters->AddBool(selected.c_str(), &record.selected, "w");
        parameters->AddBool(visible.c_str(), &record.visible, "w");
        for (const std::string& name : {time, order, selected, visible}) {
            parameters->SetGroup(name, record.name);
            // Remembered so that RemoveLayerVariables can take exactly these variables off the
            // bar.
            m_layerVariableNames.push_back(name);
        }
    }
    RebuildElementVariables();
}

// Writes the time and selection straight to their targets, and rebuilds only when the order or
// visibility changed. After a true result the record passed in no longer exists, so the caller
// must not touch it or continue its loop.
bool CreditsTool::ApplyLayerRecord(LayerRecord& record) {
    CreditLayer* layer = record.layer;
    if (layer == nullptr) return false;
    layer->ComputeBounds(true);
    layer->m_onScreenTime = record.time;
    // One layer is selected at a time.
    if (record.selected && record.index != m_selectedLayerIndex) {
        // The previously selected record is unticked before the index moves on to this one.
        for (LayerRecord& other : m_layerRecords) {
            if (other.index == m_selectedLayerIndex) other.selected = false;
        }
        m_selectedLayerName = record.name;
        m_selectedLayerIndex = record.index;
    }
    // An untouched order leaves visibility as the only possible change. If both were edited, the
    // move wins and the rebuild reads visibility back from the layer.
    if (record.order == record.index) {
        if (record.visible == layer->m_visible) return false;
        layer->SetVisible(record.visible);
    } else if (Credits* credits = GetCredits()) {
        // The layer moves in front of the one at the order's place; an order
        // past the last place leaves the roll as it is.
        credits->MoveLayer(record.index, record.order);
    }
    RebuildLayers();
    return true;
}

void CreditsTool::ApplyValues() {
    OverlayTool::ApplyValues();
    Credits* credits = GetCredits();
    if (credits == nullptr) return;
    credits->m_inBetweenTime = m_inBetweenTime;
    // Both timings are written on each call, whether edited or not.
    credits->m_startTime = m_startTime;
    // A rebuild makes every order its index again, so the walk settles; it
    // is bounded all the same.
    for (std::size_t walks = 0; walks <= m_layerRecords.size() + 1; ++walks) {
        bool rebuilt = false;
        for (LayerRecord& record : m_layerRecords) {
            if (ApplyLayerRecord(record)) {
                rebuilt = true;
                // The rebuild replaced the list being walked, so the loop must be left at once and
                // begun again from the first record.
                break;
            }
        }
        if (!rebuilt) break;
    }
}

// Builds a new line from the Word, with quads of its own, and adds it to the selected layer. The
// registered Word is only read, so later edits to the line's quads do not reach it.
void CreditsTool::ApplyWordList(Word* word) {
    Credits* credits = GetCredits();
    if (credits == nullptr) return;
    if (word == nullptr) {
        ConsoleLine("CreditsTool", "that Word is no longer registered; nothing is added");
        return;
    }
    CreditLayer* layer = nullptr;
    for (LayerRecord& record : m_layerRecords) {
        // The layer is looked up by index in the current records; an empty roll leaves it null.
        if (record.index == m_selectedLayerIndex) layer = record.layer;
    }
    if (layer == nullptr) {
        ConsoleLine("CreditsTool", "the credits have no layer to put \"%s\" in: add one first", word->m_name.c_str());
        return;
    }
    Word line;
    line.m_name = word->m_name;
    for (const UIQuad* image : word->m_quads) {
        // Missing images, and quads that cannot be made, are skipped, so the line may hold fewer
        // quads than the Word.
        if (image == nullptr) continue;
        UIQuad* quad = NewQuad(image->m_texture);
        if (quad == nullptr) continue;
        quad->m_x = image->m_x;
        quad->m_y = image->m_y;
        quad->m_depth = image->m_depth;
        quad->m_width = image->m_width;
        quad->m_height = image->m_height;
        quad->m_rotation = image->m_rotation;
        line.m_quads.push_back(quad);
    }
    // Computed once all quads are in, so that the bounds cover the whole line.
    line.ComputeBounds(true);
    layer->AddChild(line, true, false);
    // Makes the new line appear among the word records.
    RebuildLayers();
}

void CreditsTool::Stop() {
    OverlayTool::Stop();
    // The variables go before the records, as in RebuildLayers. The selected name and index are
    // kept for the next selection.
    RemoveLayerVariables();
    m_layerRecords.clear();
}
