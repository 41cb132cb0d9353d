#pragma once

#include <string>
#include <utility>
#include <vector>

// The option texts of the tuning and editor bars, taken apart.
//
// A definition text holds one statement a line:
//     Engine position='10 700' size='200 320'
//     Engine/Speed  step=0.1 min=0
// The target is a bar name, optionally followed by '/' and the name of a
// variable, button, separator or group; either name may be quoted with ', "
// or ` when it holds spaces. An unquoted entry name runs to the next space and
// may itself hold '/'. Each parameter is key=value, the value quoted when it
// holds spaces.
namespace bars {

struct BarParameter {
    std::string key;
    std::string value;
};

struct BarStatement {
    std::string bar;
    std::string entry;  // empty when the statement is about the bar itself
    bool hasEntry = false;
    std::vector<BarParameter> parameters;
};

struct BarEnumLabel {
    int value = 0;
    std::string label;
};

// Splits a definition text into statements; false with a reason on the
// first malformed line (nothing of the text should then be applied).
bool ParseDefinition(const std::string& text, std::vector<BarStatement>& statements, std::string& error);

// Reads the key=value list of a variable's own definition (the text given
// when it is added). An empty or blank text is a valid empty list.
bool ParseParameters(const std::string& text, std::vector<BarParameter>& parameters, std::string& error);

// "true", "false", "1", "0" (any case of the words).
bool ParseBoolValue(const std::string& value, bool& result);

// Exactly count whitespace-separated integers, read in the C locale.
bool ParseIntValues(const std::string& value, int* results, int count);

// One floating-point number, read in the C locale.
bool ParseFloatValue(const std::string& value, double& result);

// An enum label list: "0 {None}, 1 {Line}, 2 {Circle}". Labels may hold
// spaces; the commas between entries are optional.
bool ParseEnumLabels(const std::string& value, std::vector<BarEnumLabel>& labels);

// Writes a float in the general form with six significant digits, whatever
// the user's locale ("0.1", "1000", "1e+06").
std::string FormatFloat(double value);

}  // namespace bars
