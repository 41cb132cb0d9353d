/*
 * Keeps bars in one shared registry and turns calls and definition text into changes to them. A
 * bar owns its entries and groups; membership and nesting are stored as group names, not pointers,
 * so they are resolved by lookup. Define parses text into statements, ApplyStatement picks the
 * bar, entry or group each one addresses, and a parameter function sets one field per key,
 * reporting a bad value and carrying on with the next. SetParam and the Add calls end in those
 * same parameter functions. A bar pointer is looked up in the registry before it is dereferenced,
 * so a deleted bar yields false or an empty result. Events and drawing are passed straight on to
 * the drawing code.
 */
#include "platform/BarLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Console.h"
#include "platform/BarModel.h"

namespace bars {
namespace {

// Lets a null C string be treated as empty, because building a std::string from null is undefined.
// It returns the pointer it was given, so the result lives only as long as the caller's text.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

// Parameters that are understood and have no effect here: they belong to
// another panel library's look and keys.
bool IsIgnoredBarParameter(const std::string& key) {
    static const char* const kIgnored[] = {"help",      "valueswidth", "fontsize",    "fontstyle",   "fontresizable",
                                           "movable",   "resizable",   "iconifiable", "iconpos",     "iconalign",
                                           "iconmargin", "text",       "contained",   "buttonalign", "alwaystop",
                                           "alwaysbottom", "overlap"};
    return std::any_of(std::begin(kIgnored), std::end(kIgnored), [&](const char* k) { return key == k; });
}

// Shared by entries and groups, and consulted only after the handled keys have been tried. A key
// listed here counts as success, so it neither reports nor turns the result of a whole definition
// to false.
bool IsIgnoredEntryParameter(const std::string& key) {
    static const char* const kIgnored[] = {"help",  "key",   "keyincr",    "keydecr",    "keyshortcut", "shortcut",
                                           "hexa",  "showval", "arrow",    "arrowcolor", "axisx",       "axisy",
                                           "axisz", "coloralpha", "colororder", "true",  "false"};
    return std::any_of(std::begin(kIgnored), std::end(kIgnored), [&](const char* k) { return key == k; });
}

void Reject(const std::string& definition, const std::string& why) {
    Report("bar option \"" + definition + "\" ignored: " + why);
}

// Finds a group by name or appends a new one, so naming a group is enough to create it. Appending
// can reallocate bar.groups, which invalidates every BarGroup pointer or reference taken earlier.
// The returned reference lasts only until the next append or erase.
BarGroup& EnsureGroup(Bar& bar, const std::string& name) {
    for (auto& group : bar.groups) {
        if (group.name == name) return group;
    }
    BarGroup group;
    group.name = name;
    // Groups and entries draw their order from the same counter, so the two kinds can be sorted
    // into one sequence.
    group.order = bar.nextOrder++;
    bar.groups.push_back(group);
    return bar.groups.back();
}

// True when parent lies inside group (or is group), so nesting group into
// parent would close a loop that no walk up the chain could leave.
bool WouldLoop(const Bar& bar, const std::string& group, const std::string& parent) {
    // With B already inside A, nesting A into B starts at B, steps to its parent A and returns
    // true. An empty parent, or one that does not exist yet, ends the chain and returns false.
    std::string at = parent;
    // A chain without a loop can visit each group once at most, so the guard stops the walk when
    // the existing records already form a ring. The name is then still not empty, and the result
    // is true.
    for (size_t guard = 0; !at.empty() && guard <= bar.groups.size(); ++guard) {
        if (at == group) return true;
        const BarGroup* next = FindGroup(&bar, at);
        if (next == nullptr) return false;
        at = next->parent;
    }
    return !at.empty();
}

// Values are parsed into locals first and copied to the bar only on success, so a rejected
// parameter leaves the old setting as it was. The context is used only for the report.
bool ApplyBarParameter(Bar& bar, const BarParameter& p, const std::string& context) {
    const std::string& key = p.key;
    bool flag = false;
    int values[3] = {0, 0, 0};
    double number = 0.0;
    if (key == "position" || key == "size") {
        if (!ParseIntValues(p.value, values, 2)) {
            Reject(context, key + " needs two integers");
            return false;
        }
        int* target = key == "position" ? bar.position : bar.size;
        target[0] = values[0];
        target[1] = values[1];
        // Position may be negative, but a size below zero is raised to zero: -20 by 300 is stored
        // as 0 by 300.
        if (key == "size") {
            target[0] = std::max(target[0], 0);
            target[1] = std::max(target[1], 0);
        }
    } else if (key == "visible" || key == "iconified") {
        if (!ParseBoolValue(p.value, flag)) {
            Reject(context, key + " needs true or false");
            return false;
        }
        (key == "visible" ? bar.visible : bar.iconified) = flag;
    } else if (key == "color") {
        if (!ParseIntValues(p.value, values, 3)) {
            Reject(context, "color needs three integers");
            return false;
        }
        // Out of range channels are clamped rather than refused, so 300, -5, 12 is stored as 255,
        // 0, 12.
        for (int i = 0; i < 3; ++i) bar.color[i] = std::clamp(values[i], 0, 255);
    } else if (key == "alpha") {
        if (!ParseIntValues(p.value, values, 1)) {
            Reject(context, "alpha needs an integer");
            return false;
        }
        bar.alpha = std::clamp(values[0], 0, 255);
    } else if (key == "refresh") {
        if (!ParseFloatValue(p.value, number) || number < 0.0) {
            Reject(context, "refresh needs a number of seconds");
            return false;
        }
        bar.refresh = number;
    } else if (key == "label") {
        bar.label = p.value;
    } else if (!IsIgnoredBarParameter(key)) {
        Reject(context, "unknown bar parameter '" + key + "'");
        return false;
    }
    return true;
}

// The group reference is good only until a new group is appended, which the "group" key can cause.
// The caller therefore looks the group up again for each parameter.
bool ApplyGroupParameter(Bar& bar, BarGroup& group, const BarParameter& p, const std::string& context) {
    bool flag = false;
    if (p.key == "group") {
        // This check has to come before the parent is written: RemoveGroupTree recurses through
        // the parent links and relies on them having no loop. An empty value passes and takes the
        // group out of its parent.
        if (WouldLoop(bar, group.name, p.value)) {
            Reject(context, "group '" + group.name + "' cannot hold itself");
            return false;
        }
        // The name is copied because group.name itself may be gone after EnsureGroup reallocates
        // the vector.
        const std::string name = group.name;
        if (!p.value.empty()) EnsureGroup(bar, p.value);
        FindGroup(&bar, name)->parent = p.value;  // EnsureGroup may have moved the record
    } else if (p.key == "opened" || p.key == "visible") {
        if (!ParseBoolValue(p.value, flag)) {
            Reject(context, p.key + " needs true or false");
            return false;
        }
        (p.key == "opened" ? group.opened : group.visible) = flag;
    } else if (p.key == "label") {
        group.label = p.value;
    } else if (!IsIgnoredEntryParameter(p.key)) {
        Reject(context, "unknown group parameter '" + p.key + "'");
        return false;
    }
    return true;
}

// Sets one field of an entry. As for bars, a value that fails to parse is reported and the earlier
// value stays.
bool ApplyEntryParameter(Bar& bar, BarEntry& entry, const BarParameter& p, const std::string& context) {
    const std::string& key = p.key;
    bool flag = false;
    double number = 0.0;
    if (key == "group") {
        // The group is created on demand, so an entry can name one that no statement has
        // mentioned. The entry reference survives this, since only bar.groups grows and entries
        // are held through pointers.
        if (!p.value.empty()) EnsureGroup(bar, p.value);
        entry.group = p.value;
    } else if (key == "label") {
        entry.label = p.value;
    } else if (key == "visible" || key == "readonly") {
        if (!ParseBoolValue(p.value, flag)) {
            Reject(context, key + " needs true or false");
            return false;
        }
        (key == "visible" ? entry.visible : entry.readOnly) = flag;
    } else if (key == "step" || key == "min" || key == "max") {
        if (!ParseFloatValue(p.value, number)) {
            Reject(context, key + " needs a number");
            return false;
        }
        // The value and its flag are set together. The getters test the flag, so a minimum of 0
        // can be told apart from no minimum.
        if (key == "step") {
            entry.step = number;
            entry.hasStep = true;
        } else if (key == "min") {
            entry.min = number;
            entry.hasMin = true;
        } else {
            entry.max = number;
            entry.hasMax = true;
        }
    } else if (key == "enum") {
        // Labels go into a local list and are moved over only after the whole text has parsed, so
        // a bad list cannot leave the entry with half of its labels.
        std::vector<BarEnumLabel> labels;
        if (!ParseEnumLabels(p.value, labels)) {
            Reject(context, "enum needs a list like 0 {First}, 1 {Second}");
            return false;
        }
        entry.enumLabels = std::move(labels);
    } else if (key == "colormode") {
        if (p.value != "rgb" && p.value != "hls") {
            Reject(context, "colormode is rgb or hls");
            return false;
        }
        entry.colorHls = p.value == "hls";
    } else if (key == "precision") {
        int digits = 0;
        if (!ParseIntValues(p.value, &digits, 1)) {
            Reject(context, "precision needs an integer");
            return false;
        }
        // A precision of 20 is stored as 12 and one of -7 as -1.
        entry.precision = std::clamp(digits, -1, 12);
    } else if (key == "opened") {
        // Only groups fold; a variable has nothing to fold, and panel files set it anyway.
    } else if (!IsIgnoredEntryParameter(key)) {
        Reject(context, "unknown variable parameter '" + key + "'");
        return false;
    }
    return true;
}

bool ApplyEntryParameters(Bar& bar, BarEntry& entry, const std::vector<BarParameter>& parameters,
                          const std::string& context) {
    bool ok = true;
    // The call stands on the left of && so that it runs even after an earlier failure. With the
    // operands swapped, the first bad parameter would silently skip the rest.
    for (const auto& p : parameters) ok = ApplyEntryParameter(bar, entry, p, context) && ok;
    return ok;
}

// Applies one statement to a bar, an entry or a group, and returns true only if every parameter
// was accepted. Parameters that succeed stay applied even when others in the same statement fail.
bool ApplyStatement(const BarStatement& statement, const std::string& context) {
    // Statements for these two names are accepted without applying anything, so global settings in
    // a definition do not make Define fail.
    if (statement.bar == "GLOBAL" || statement.bar == "TW_GLOBAL") return true;
    Bar* bar = FindBar(statement.bar.c_str());
    if (bar == nullptr) {
        Reject(context, "no bar named '" + statement.bar + "'");
        return false;
    }
    bool ok = true;
    if (!statement.hasEntry) {
        for (const auto& p : statement.parameters) ok = ApplyBarParameter(*bar, p, context) && ok;
        return ok;
    }
    // Entries are tried before groups, so where both carry the same name the statement goes to the
    // entry.
    if (BarEntry* entry = FindEntry(bar, statement.entry)) return ApplyEntryParameters(*bar, *entry, statement.parameters, context);
    BarGroup* group = FindGroup(bar, statement.entry);
    if (group == nullptr) {
        // A group may be nested or folded before its first member arrives, so
        // that a path of groups can be built from the outside in; any other
        // option for a name the bar does not hold changes nothing.
        const bool groupOnly = !statement.parameters.empty() &&
                               std::all_of(statement.parameters.begin(), statement.parameters.end(),
                                           [](const BarParameter& p) { return p.key == "group" || p.key == "opened"; });
        // The result is false but nothing is reported. For example, "label" on an unknown name
        // ends here, while "opened" alone creates the group; one other key in the same statement
        // is enough to prevent that.
        if (!groupOnly) return false;
        group = &EnsureGroup(*bar, statement.entry);
    }
    // A parameter may append a group and move the records, so the name is kept as a copy and the
    // group is found afresh on each pass.
    const std::string groupName = group->name;
    for (const auto& p : statement.parameters) {
        BarGroup* current = FindGroup(bar, groupName);
        ok = ApplyGroupParameter(*bar, *current, p, context) && ok;
    }
    return ok;
}

// Common end of all the Add calls; takes ownership of the entry, which is destroyed if the bar is
// not live or the name is taken. Unnamed entries skip the duplicate test, so a bar can hold
// several. Once the entry is stored the result is true, even if some of its parameters were
// rejected.
bool AddEntry(Bar* bar, std::unique_ptr<BarEntry> entry, const char* definition) {
    if (!IsLiveBar(bar)) return false;
    if (!entry->name.empty() && FindEntry(bar, entry->name) != nullptr) return false;
    entry->definition = Text(definition);
    std::vector<BarParameter> parameters;
    std::string error;
    const std::string context = std::string(bar->name) + "/" + entry->name + " " + entry->definition;
    // A malformed definition still adds the entry, with its defaults.
    const bool parsed = ParseParameters(entry->definition, parameters, error);
    if (!parsed) Reject(context, error);
    // The order is taken before the definition is applied. If the counter is at 5, the entry gets
    // 5 and a group first named in its definition gets 6.
    entry->order = bar->nextOrder++;
    // The reference is taken before the move empties the pointer. It stays valid because the
    // vector stores pointers and the entry itself does not move.
    BarEntry& added = *entry;
    bar->entries.push_back(std::move(entry));
    // Applied last, so the definition overrides what the caller set up: a readonly parameter can
    // change the mode chosen by AddVarRW or AddVarRO.
    if (parsed) ApplyEntryParameters(*bar, added, parameters, context);
    return true;
}

// Checks name, address and type before building the entry. Only the address is stored, so the
// variable must outlive the entry. Failures are reported only for a live bar, since the message
// reads the bar's name.
bool AddVariable(Bar* bar, const char* name, int type, void* address, const char* definition, bool readOnly) {
    if (name == nullptr || name[0] == '\0' || address == nullptr) {
        if (IsLiveBar(bar)) Report(std::string("bar ") + bar->name + ": a variable needs a name and an address");
        return false;
    }
    // Character buffer types fill an open range above their base: the base itself is refused and
    // the last one accepted is base + 0xFFFFFF. Enum types count as known only once DefineEnum has
    // registered them.
    const bool known = type == kTypeBool || type == kTypeBool8 || type == kTypeInt32 || type == kTypeFloat ||
                       type == kTypeDouble || type == kTypeColor3F || type == kTypeDir3F ||
                       type == kTypeStdString || (type > kTypeCharBufferBase && type < kTypeCharBufferBase + 0x1000000) ||
                       FindEnumType(type) != nullptr;
    if (!known) {
        if (IsLiveBar(bar)) Report(std::string("bar ") + bar->name + ": variable " + name + " has an unknown type");
        return false;
    }
    auto entry = std::make_unique<BarEntry>();
    entry->kind = EntryKind::kVariable;
    entry->name = name;
    entry->type = type;
    entry->address = address;
    entry->readOnly = readOnly;
    return AddEntry(bar, std::move(entry), definition);
}

void FillEntryInfo(const BarEntry& entry, EntryInfo& info) {
    info.kind = entry.kind;
    info.name = entry.name;
    info.label = entry.label;
    info.definition = entry.definition;
    info.type = entry.type;
    info.address = entry.address;
    info.readOnly = entry.readOnly;
    info.group = entry.group;
    info.visible = entry.visible;
    info.hasMin = entry.hasMin;
    info.hasMax = entry.hasMax;
    info.hasStep = entry.hasStep;
    info.min = entry.min;
    info.max = entry.max;
    info.step = entry.step;
    info.order = entry.order;
    // The caller may reuse one info object for several entries, so the lists are emptied before
    // being filled. Labels and values are parallel: index i in one belongs to index i in the
    // other.
    info.enumLabels.clear();
    info.enumValues.clear();
    // Labels given in the entry's own definition win; those of its enum type are used only when it
    // has none. The two lists are not merged.
    const std::vector<BarEnumLabel>* labels = &entry.enumLabels;
    if (labels->empty()) {
        if (const BarEnumType* type = FindEnumType(entry.type)) labels = &type->labels;
    }
    for (const auto& label : *labels) {
        info.enumLabels.push_back(label.label);
        info.enumValues.push_back(label.value);
    }
    info.callback = entry.callback;
    info.clientData = entry.clientData;
}

// Removes a group with everything nested in it, deepest groups first. The name must not refer to a
// string inside bar.groups, because the erase below would change or destroy it during the
// comparison.
void RemoveGroupTree(Bar& bar, const std::string& name) {
    // Child names are copied out first, since each recursive call erases from bar.groups and would
    // invalidate a loop still running over it.
    std::vector<std::string> children;
    for (const auto& group : bar.groups) {
        if (group.parent == name) children.push_back(group.name);
    }
    for (const auto& child : children) RemoveGroupTree(bar, child);
    bar.entries.erase(std::remove_if(bar.entries.begin(), bar.entries.end(),
                                     [&](const std::unique_ptr<BarEntry>& e) { return e->group == name; }),
                      bar.entries.end());
    bar.groups.erase(std::remove_if(bar.groups.begin(), bar.groups.end(),
                                    [&](const BarGroup& g) { return g.name == name; }),
                     bar.groups.end());
}

void CopyText(const std::string& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    // One byte is kept for the terminator, so "Speed" copied into a buffer of 4 becomes "Spe".
    // Longer text is cut without any sign to the caller.
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

// The registry is built on the first call, so it is ready even when used during the start-up of
// other static objects.
BarRegistry& Registry() {
    static BarRegistry registry;
    return registry;
}

// Compares addresses only and never reads through the pointer, which is what allows a pointer to
// an already deleted bar to be tested. Callers must do this before touching any member.
bool IsLiveBar(const Bar* bar) {
    if (bar == nullptr) return false;
    for (const auto& owned : Registry().bars) {
        if (owned.get() == bar) return true;
    }
    return false;
}

// Returns null for a dead bar or an empty name, so unnamed separators are never found. The pointer
// stays valid while other entries are added, until this entry or its bar is removed.
BarEntry* FindEntry(const Bar* bar, const std::string& name) {
    if (!IsLiveBar(bar) || name.empty()) return nullptr;
    for (const auto& entry : bar->entries) {
        if (entry->name == name) return entry.get();
    }
    return nullptr;
}

// The result points into the vector itself, so adding or removing any group can invalidate it. The
// cast lets readers with a const bar and writers share one lookup.
BarGroup* FindGroup(const Bar* bar, const std::string& name) {
    if (!IsLiveBar(bar) || name.empty()) return nullptr;
    for (auto& group : const_cast<Bar*>(bar)->groups) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

const BarEnumType* FindEnumType(int type) {
    const auto& enums = Registry().enums;
    // An enum type number is its base plus the index in the registry: base + 2 is the third enum
    // defined. Numbers below the base or past the end give null.
    const long index = static_cast<long>(type) - kTypeEnumBase;
    if (index < 0 || index >= static_cast<long>(enums.size())) return nullptr;
    return &enums[static_cast<size_t>(index)];
}

void Report(const std::string& what) {
    ConsoleLine("Bars", "%s", what.c_str());
}

bool Init() { return StartDrawing(); }

// Drawing stops before the bars are freed. Afterwards every Bar pointer handed out is dead, and
// enum types must be defined again before variables can use them.
void Terminate() {
    StopDrawing();
    Registry().bars.clear();
    Registry().enums.clear();
}

// Asking for a name that exists returns that bar unchanged, with its entries and settings. The
// pointer stays valid as further bars are made, because the registry holds each bar through its
// own allocation.
Bar* NewBar(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        Report("a bar needs a name");
        return nullptr;
    }
    if (Bar* existing = FindBar(name)) return existing;
    auto bar = std::make_unique<Bar>();
    bar->name = name;
    Registry().bars.push_back(std::move(bar));
    return Registry().bars.back().get();
}

// Matches by address without reading the bar, so null or an already deleted bar removes nothing.
// Its entries and groups go with it.
void DeleteBar(Bar* bar) {
    auto& owned = Registry().bars;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const std::unique_ptr<Bar>& b) { return b.get() == bar; }),
                owned.end());
}

Bar* FindBar(const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& bar : Registry().bars) {
        if (bar->name == name) return bar.get();
    }
    return nullptr;
}

const char* GetBarName(const Bar* bar) { return IsLiveBar(bar) ? bar->name.c_str() : ""; }

std::vector<Bar*> AllBars() {
    std::vector<Bar*> all;
    for (const auto& bar : Registry().bars) all.push_back(bar.get());
    return all;
}

void WindowSize(int width, int height) {
    // A zero or negative size, as a minimised window may give, is dropped and the last usable size
    // stays.
    if (width <= 0 || height <= 0) return;
    Registry().windowSize[0] = width;
    Registry().windowSize[1] = height;
}

bool Define(const char* definition) {
    const std::string text = Text(definition);
    // Stored before parsing, so LastDefinition also returns text that was then rejected.
    Registry().lastDefinition = text;
    std::vector<BarStatement> statements;
    std::string error;
    // A syntax error anywhere stops the whole text before any statement is applied. Once parsing
    // succeeds, statements are independent, and a failing one does not undo or stop the others.
    if (!ParseDefinition(text, statements, error)) {
        Reject(text, error);
        return false;
    }
    bool ok = true;
    for (const auto& statement : statements) ok = ApplyStatement(statement, text) && ok;
    return ok;
}

const std::string& LastDefinition() { return Registry().lastDefinition; }

// Registers an enum, or replaces the labels of one with the same name while keeping its type
// number. Entries store only that number, so variables already added pick up the new labels. With
// null values or a count of zero the existing labels stay, and the call just returns the number.
int DefineEnum(const char* name, const EnumValue* values, int count) {
    auto& enums = Registry().enums;
    const std::string typeName = Text(name);
    size_t index = 0;
    while (index < enums.size() && enums[index].name != typeName) ++index;
    if (index == enums.size()) enums.push_back(BarEnumType{typeName, {}});
    if (values != nullptr && count > 0) {
        enums[index].labels.clear();
        for (int i = 0; i < count; ++i) enums[index].labels.push_back(BarEnumLabel{values[i].value, Text(values[i].label)});
    }
    return kTypeEnumBase + static_cast<int>(index);
}

bool AddVarRW(Bar* bar, const char* name, int type, void* address, const char* definition) {
    return AddVariable(bar, name, type, address, definition, false);
}

bool AddVarRO(Bar* bar, const char* name, int type, void* address, const char* definition) {
    return AddVariable(bar, name, type, address, definition, true);
}

// An unnamed button is refused without a report. A null callback is accepted here, but PressButton
// then returns false for it.
bool AddButton(Bar* bar, const char* name, ButtonCallback callback, void* clientData, const char* definition) {
    if (name == nullptr || name[0] == '\0') return false;
    auto entry = std::make_unique<BarEntry>();
    entry->kind = EntryKind::kButton;
    entry->name = name;
    entry->callback = callback;
    entry->clientData = clientData;
    return AddEntry(bar, std::move(entry), definition);
}

// The name is optional. Without one the separator cannot be removed or changed singly; it goes
// with its group, with RemoveAllVars or with the bar.
bool AddSeparator(Bar* bar, const char* name, const char* definition) {
    auto entry = std::make_unique<BarEntry>();
    entry->kind = EntryKind::kSeparator;
    entry->name = Text(name);
    return AddEntry(bar, std::move(entry), definition);
}

// Changes only the drawing order; the moved entry keeps its group and its place in the entries
// vector. With A, B, C at 0, 1, 2, placing C after A shifts B to 2 and gives C the free place 1.
bool PlaceAfter(Bar* bar, const char* name, const char* after) {
    if (!IsLiveBar(bar) || name == nullptr || after == nullptr) return false;
    BarEntry* moved = FindEntry(bar, name);
    BarEntry* anchor = FindEntry(bar, after);
    if (moved == nullptr || anchor == nullptr || moved == anchor) return false;
    // Everything drawn after the anchor moves one place on to make room.
    const uint64_t at = anchor->order;
    for (const auto& entry : bar->entries) {
        // The moved entry is left out because it receives its new order below.
        if (entry.get() != moved && entry->order > at) ++entry->order;
    }
    for (BarGroup& group : bar->groups) {
        if (group.order > at) ++group.order;
    }
    moved->order = at + 1;
    bar->nextOrder = std::max(bar->nextOrder, at + 2);
    for (const auto& entry : bar->entries) bar->nextOrder = std::max(bar->nextOrder, entry->order + 1);
    return true;
}

// Removes the entry with this name, or failing that the group with it, including nested groups and
// all their members. An entry and a group sharing a name therefore need two calls.
bool RemoveVar(Bar* bar, const char* name) {
    if (!IsLiveBar(bar) || name == nullptr || name[0] == '\0') return false;
    auto& entries = bar->entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::unique_ptr<BarEntry>& e) { return e->name == name; });
    if (found != entries.end()) {
        entries.erase(found);
        return true;
    }
    if (FindGroup(bar, name) != nullptr) {
        RemoveGroupTree(*bar, name);
        return true;
    }
    return false;
}

bool RemoveAllVars(Bar* bar) {
    if (!IsLiveBar(bar)) return false;
    bar->entries.clear();
    bar->groups.clear();
    return true;
}

// Reads integer settings by key; an empty or null entry name means the bar itself. Bools come back
// as 1 or 0. It returns false for a key it does not answer and for a limit that was never set.
bool GetParamInts(const Bar* bar, const char* entryName, const char* param, int* values, int count) {
    if (!IsLiveBar(bar) || param == nullptr || values == nullptr || count <= 0) return false;
    const std::string key = param;
    const std::string name = Text(entryName);
    auto put = [&](std::initializer_list<int> answer) {
        // A request with too little room writes nothing, so "size" with a count of 1 fails rather
        // than giving half an answer. With spare room, only the needed slots are written.
        if (static_cast<int>(answer.size()) > count) return false;
        int i = 0;
        for (int v : answer) values[i++] = v;
        return true;
    };
    if (name.empty()) {
        if (key == "size") return put({bar->size[0], bar->size[1]});
        if (key == "position") return put({bar->position[0], bar->position[1]});
        if (key == "color") return put({bar->color[0], bar->color[1], bar->color[2]});
        if (key == "alpha") return put({bar->alpha});
        if (key == "visible") return put({bar->visible ? 1 : 0});
        if (key == "iconified") return put({bar->iconified ? 1 : 0});
        return false;
    }
    if (const BarEntry* entry = FindEntry(bar, name)) {
        if (key == "visible") return put({entry->visible ? 1 : 0});
        if (key == "readonly") return put({entry->readOnly ? 1 : 0});
        // The conversion drops the fraction, so a minimum of 2.7 reads as 2 and -2.7 as -2.
        // GetParamFloats keeps the fraction.
        if (key == "min" && entry->hasMin) return put({static_cast<int>(entry->min)});
        if (key == "max" && entry->hasMax) return put({static_cast<int>(entry->max)});
        return false;
    }
    if (const BarGroup* group = FindGroup(bar, name)) {
        if (key == "visible") return put({group->visible ? 1 : 0});
        if (key == "opened") return put({group->opened ? 1 : 0});
    }
    return false;
}

// Answers the bar's refresh and an entry's step, min and max. Groups have no such values and give
// false. One value is written at most, whatever the count.
bool GetParamFloats(const Bar* bar, const char* entryName, const char* param, float* values, int count) {
    if (!IsLiveBar(bar) || param == nullptr || values == nullptr || count <= 0) return false;
    const std::string key = param;
    const std::string name = Text(entryName);
    if (name.empty()) {
        if (key == "refresh") {
            values[0] = static_cast<float>(bar->refresh);
            return true;
        }
        return false;
    }
    const BarEntry* entry = FindEntry(bar, name);
    if (entry == nullptr) return false;
    if (key == "step" && entry->hasStep) {
        values[0] = static_cast<float>(entry->step);
        return true;
    }
    if (key == "min" && entry->hasMin) {
        values[0] = static_cast<float>(entry->min);
        return true;
    }
    if (key == "max" && entry->hasMax) {
        values[0] = static_cast<float>(entry->max);
        return true;
    }
    return false;
}

bool GetParamText(const Bar* bar, const char* entryName, const char* param, char* buffer, int size) {
    if (!IsLiveBar(bar) || param == nullptr || buffer == nullptr || size <= 0) return false;
    const std::string key = param;
    const std::string name = Text(entryName);
    if (name.empty()) {
        if (key == "label") {
            // Without a label of its own the bar is shown by its name, so callers need no
            // fallback; entries and groups below follow the same rule.
            CopyText(bar->label.empty() ? bar->name : bar->label, buffer, size);
            return true;
        }
        return false;
    }
    if (const BarEntry* entry = FindEntry(bar, name)) {
        if (key == "group") {
            CopyText(entry->group, buffer, size);
            return true;
        }
        if (key == "label") {
            CopyText(entry->label.empty() ? entry->name : entry->label, buffer, size);
            return true;
        }
        return false;
    }
    if (const BarGroup* group = FindGroup(bar, name)) {
        if (key == "group") {
            CopyText(group->parent, buffer, size);
            return true;
        }
        if (key == "label") {
            CopyText(group->label.empty() ? group->name : group->label, buffer, size);
            return true;
        }
    }
    return false;
}

// Builds a one-parameter statement directly instead of composing and parsing text, so the value
// needs no quoting. It then follows the rules of ApplyStatement, including creating a group for
// "group" or "opened" on an unknown name. A null value counts as empty, which for "group" means no
// group.
bool SetParam(Bar* bar, const char* entryName, const char* param, const char* value) {
    if (!IsLiveBar(bar) || param == nullptr || param[0] == '\0') return false;
    BarStatement statement;
    statement.bar = bar->name;
    statement.entry = Text(entryName);
    statement.hasEntry = !statement.entry.empty();
    statement.parameters.push_back(BarParameter{param, Text(value)});
    // Gives reports the form bar/entry param=value, or bar param=value when the bar itself is
    // addressed.
    const std::string context = bar->name + (statement.hasEntry ? "/" + statement.entry : std::string()) + " " +
                                param + "=" + Text(value);
    return ApplyStatement(statement, context);
}

bool HandleEvent(const SDL_Event& event) { return FeedEvent(event); }

void Draw() { DrawFrame(); }

// Names come in the order the entries were added, which PlaceAfter does not change; sort by the
// order in EntryInfo to get the drawing sequence. Unnamed separators appear as empty strings.
std::vector<std::string> EntryNames(const Bar* bar) {
    std::vector<std::string> names;
    if (!IsLiveBar(bar)) return names;
    for (const auto& entry : bar->entries) names.push_back(entry->name);
    return names;
}

bool GetEntry(const Bar* bar, const char* name, EntryInfo& info) {
    const BarEntry* entry = FindEntry(bar, Text(name));
    if (entry == nullptr) return false;
    FillEntryInfo(*entry, info);
    return true;
}

std::vector<GroupInfo> Groups(const Bar* bar) {
    std::vector<GroupInfo> groups;
    if (!IsLiveBar(bar)) return groups;
    for (const auto& group : bar->groups) groups.push_back(GroupInfo{group.name, group.parent, group.opened, group.visible});
    return groups;
}

bool PressButton(Bar* bar, const char* name) {
    const BarEntry* entry = FindEntry(bar, Text(name));
    if (entry == nullptr || entry->kind != EntryKind::kButton || entry->callback == nullptr) return false;
    // The callback may remove this button or its whole bar, so the entry must not be read after
    // the call.
    entry->callback(entry->clientData);
    return true;
}

// Copies the stored rectangle of an entry or group, and leaves rect untouched when it returns
// false. An entry that was not drawn ends the search, even if a group has the same name.
bool GetDrawnRect(const Bar* bar, const char* name, float rect[4]) {
    const std::string key = Text(name);
    if (const BarEntry* entry = FindEntry(bar, key)) {
        if (!entry->drawn) return false;
        std::copy(entry->rect, entry->rect + 4, rect);
        return true;
    }
    if (const BarGroup* group = FindGroup(bar, key)) {
        if (!group->drawn) return false;
        std::copy(group->rect, group->rect + 4, rect);
        return true;
    }
    return false;
}

bool WasDrawn(const Bar* bar) { return IsLiveBar(bar) && bar->drawn; }

}  // namespace bars
