#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "platform/BarLayer.h"

struct Bar;

// One tuning bar: adds the program's variables to a bar, builds the bar's
// option texts, and records every read-write variable by name with its type
// and address so its values can be saved to and restored from a file.
//
// The owner creates the bar (bars::NewBar) and stores it with SetBar; the
// wrapper never creates or deletes it. A mode text decides by its first
// character: 'r' adds a read-only variable, 'w' a read-write one that is
// also recorded; anything else adds nothing.
class TweakBar {
public:
    // The type numbers the tuning-bar files know: the bar layer's own.
    enum VarType {
        kBool = bars::kTypeBool,
        kInt32 = bars::kTypeInt32,
        kFloat = bars::kTypeFloat,
        kDouble = bars::kTypeDouble,
        kColor3F = bars::kTypeColor3F,
        kDirection3F = bars::kTypeDir3F,
    };

    struct Variable {
        int type;
        void* address;
    };

    void SetBar(Bar* bar, const std::string& name) {
        m_bar = bar;
        m_name = name;
    }
    Bar* GetBar() const { return m_bar; }
    const std::string& Name() const { return m_name; }
    bool IsVisible() const { return m_visible; }

    void AddInt(const char* name, int* value, const char* mode);
    void AddFloat(const char* name, float* value, const char* mode);
    void AddDouble(const char* name, double* value, const char* mode);
    void AddBool(const char* name, bool* value, const char* mode);
    // An int shown as one of count labels, valued 0 to count - 1 in order.
    // Any mode but 'r' is read-write; a read-write enum is recorded as an int.
    void AddEnum(const char* name, int* value, const char* const* labels, int count, const char* enumType,
                 const char* mode);
    // As one colour, as one direction, or else as three read-write floats;
    // the names name + "X", "Y", "Z" are recorded in every case.
    void AddVector3(const char* name, Vector3* value, bool asColour, bool asDirection);
    void AddVector3Components(const char* name, Vector3* value, const char* mode);
    // Two read-write floats name + "X" and name + "Y".
    void AddVector2(const char* name, float* twoFloats);
    void AddVector2(const char* name, Vector2* value);
    void AddSeparator(const char* name, const char* group);
    // Drops a variable (or button, or group) from the bar and the records.
    // Removing a colour or direction also drops its X, Y, Z records, so that
    // nothing recorded outlives the memory it points at.
    void RemoveVar(const std::string& name);

    void SetColor(int blue);
    void MakeTransparent();
    void SetPosition(int x, int y);
    // The bar's place and size in pixels as the bar library holds them;
    // axis 0 is x, 1 is y.
    int Position(int axis) const;
    int Size(int axis) const;
    void SetSize(int width, int height);
    void SetRefresh(float seconds);
    void SetVisible(bool on);
    void SetGroup(const std::string& variable, const std::string& group);
    void NestGroup(const std::string& group, const std::string& parent);
    void SetVarVisible(const std::string& variable, bool on);
    void SetMin(const std::string& variable, int value);
    void SetMax(const std::string& variable, int value);
    void SetStep(const std::string& variable, float step);
    void CloseGroup(const std::string& group);
    // The text shown for an entry in place of its name.
    void SetLabel(const std::string& variable, const std::string& label);
    // The name itself when the bar holds no entry of that name, else the
    // name with the first free number after it: two entries that would share
    // a name each get one of their own (and can keep the shared label).
    std::string FreeName(const std::string& name) const;

    const std::map<std::string, Variable>& Variables() const { return m_variables; }
    const std::vector<std::string>& VariableNames() const { return m_variableNames; }

private:
    void Record(const std::string& name, int type, void* address);
    void Unrecord(const std::string& name);
    bool Add(const char* name, int type, void* address, const char* mode, const char* definition);
    void RecordComponents(const std::string& name, Vector3* value);
    std::string BarName() const;
    void DefineBar(const std::string& options) const;
    void DefineVar(const std::string& variable, const std::string& options) const;

    bool m_visible = false;
    Bar* m_bar = nullptr;
    std::string m_name;
    std::map<std::string, Variable> m_variables;
    std::vector<std::string> m_variableNames;
    // Colours and directions whose components are recorded under X, Y, Z.
    std::vector<std::string> m_compounds;
};
