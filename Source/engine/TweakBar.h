#pragma once

#include <map>
#include <string>
#include <vector>

struct Bar;

// One tuning bar: adds the program's variables to a bar, builds the bar's
// option texts, and records every read-write variable by name with its type
// and address so its values can be saved to and restored from a file.
class TweakBar {
public:
    enum VarType { kBool = 1, kInt32 = 10, kFloat = 12, kDouble = 13, kColor3F = 15, kDirection3F = 21 };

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

    void SetPosition(int x, int y);
    void SetVisible(bool on);
    void SetGroup(const std::string& variable, const std::string& group);
    void NestGroup(const std::string& group, const std::string& parent);
    void SetStep(const std::string& variable, float step);

    const std::map<std::string, Variable>& Variables() const { return m_variables; }
    const std::vector<std::string>& VariableNames() const { return m_variableNames; }

private:
    void Record(const char* name, int type, void* address, const char* mode);

    bool m_visible = false;
    Bar* m_bar = nullptr;
    std::string m_name;
    std::map<std::string, Variable> m_variables;
    std::vector<std::string> m_variableNames;
};
