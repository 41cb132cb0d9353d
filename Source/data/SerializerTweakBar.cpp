#include <map>
#include <set>

#include "data/Serializer.h"
#include "engine/Console.h"
#include "engine/TweakBar.h"
#include "platform/Paths.h"

// Data/<bar name>.xml: the read-write variables of one tuning bar. The root is
// named after the bar, each group holding saved variables is an element
// (nested groups nested), and each variable is an attribute of its group's
// element, or of the root when it has no group.

namespace {

// Group chains deeper than this are taken as a loop in the bar's groups.
constexpr int kMaxGroupDepth = 64;

std::string BarFilePath(const std::string& barName) { return "Data/" + barName + ".xml"; }

// The group chain of an entry, innermost first; empty for no group. False
// when the chain loops.
bool GroupChain(const Serializer::BarGroupQuery& groupOf, const std::string& entry, std::vector<std::string>& chain) {
    chain.clear();
    std::set<std::string> seen;
    for (std::string group = groupOf(entry); !group.empty(); group = groupOf(group)) {
        if (!seen.insert(group).second || static_cast<int>(chain.size()) >= kMaxGroupDepth) return false;
        chain.push_back(group);
    }
    return true;
}

void WriteVariable(TiXmlElement& element, const std::string& name, const TweakBar::Variable& variable) {
    switch (variable.type) {
        case TweakBar::kInt32:
            xml::WriteInt(element, name.c_str(), *static_cast<const int32_t*>(variable.address));
            break;
        case TweakBar::kFloat:
            xml::WriteFloat(element, name.c_str(), *static_cast<const float*>(variable.address));
            break;
        case TweakBar::kDouble:
            xml::WriteFloat(element, name.c_str(), *static_cast<const double*>(variable.address));
            break;
        case TweakBar::kBool:
            // Bools go out as floats (1.000000 or 0.000000) and come back as ints.
            xml::WriteFloat(element, name.c_str(), *static_cast<const bool*>(variable.address) ? 1.0 : 0.0);
            break;
        default:
            break;
    }
}

void ReadVariable(const TiXmlElement* element, const std::string& name, const TweakBar::Variable& variable) {
    switch (variable.type) {
        case TweakBar::kInt32:
            xml::QueryInt(element, name.c_str(), *static_cast<int32_t*>(variable.address));
            break;
        case TweakBar::kFloat:
            xml::QueryFloat(element, name.c_str(), *static_cast<float*>(variable.address));
            break;
        case TweakBar::kDouble:
            xml::QueryDouble(element, name.c_str(), *static_cast<double*>(variable.address));
            break;
        case TweakBar::kBool:
            xml::QueryBool(element, name.c_str(), *static_cast<bool*>(variable.address));
            break;
        default:
            break;
    }
}

bool IsSavedType(int type) {
    return type == TweakBar::kInt32 || type == TweakBar::kFloat || type == TweakBar::kDouble || type == TweakBar::kBool;
}

}  // namespace

bool Serializer::SaveTweakBar(const TweakBar& bar, const BarGroupQuery& groupOf) {
    const std::string& barName = bar.Name();
    if (!CheckSafeFileName(barName, "tuning bar")) return false;
    if (!xml::IsXmlName(barName)) {
        ConsoleLine("Serializer", "Tuning bar \"%s\" is not an XML name; its file is not written", barName.c_str());
        return false;
    }

    TiXmlDocument document;
    TiXmlElement* root = xml::AddElement(document, barName);
    // Elements are made in the order of first use; a group name met again,
    // under any parent, reuses the element made first.
    std::map<std::string, TiXmlElement*> groupElements;
    std::vector<std::string> chain;

    for (const std::string& name : bar.VariableNames()) {
        auto found = bar.Variables().find(name);
        if (found == bar.Variables().end() || !IsSavedType(found->second.type)) continue;
        if (!xml::IsXmlName(name)) {
            ConsoleLine("Serializer", "Tuning bar %s: variable \"%s\" is not an XML name and is not saved",
                        barName.c_str(), name.c_str());
            continue;
        }
        if (!GroupChain(groupOf, name, chain)) {
            ConsoleLine("Serializer", "Tuning bar %s: the groups above \"%s\" loop; it is not saved", barName.c_str(),
                        name.c_str());
            continue;
        }
        TiXmlElement* target = root;
        bool named = true;
        // Ancestors first, so that every group hangs below its parent's element.
        for (auto group = chain.rbegin(); group != chain.rend(); ++group) {
            auto made = groupElements.find(*group);
            if (made != groupElements.end()) {
                target = made->second;
                continue;
            }
            if (!xml::IsXmlName(*group)) {
                named = false;
                break;
            }
            target = xml::AddElement(*target, *group);
            groupElements.emplace(*group, target);
        }
        if (!named) {
            ConsoleLine("Serializer", "Tuning bar %s: a group above \"%s\" is not an XML name; it is not saved",
                        barName.c_str(), name.c_str());
            continue;
        }
        WriteVariable(*target, name, found->second);
    }
    return xml::SaveDocument(document, FilePath(BarFilePath(barName)));
}

void Serializer::LoadTweakBar(TweakBar& bar, const BarGroupQuery& groupOf) {
    if (!IsSafeFileName(bar.Name())) return;
    TiXmlDocument document;
    if (xml::LoadDocument(document, FilePath(BarFilePath(bar.Name()))) != xml::LoadResult::kLoaded) return;
    const TiXmlElement* root = xml::FirstElement(&document);
    if (root == nullptr) return;

    // The first lookup of a group name decides for the rest of the reading.
    std::map<std::string, const TiXmlElement*> groupElements;
    std::vector<std::string> chain;
    for (const std::string& name : bar.VariableNames()) {
        auto found = bar.Variables().find(name);
        if (found == bar.Variables().end() || !IsSavedType(found->second.type)) continue;
        if (!GroupChain(groupOf, name, chain)) continue;
        const TiXmlElement* element = root;
        for (auto group = chain.rbegin(); group != chain.rend() && element != nullptr; ++group) {
            auto known = groupElements.find(*group);
            if (known != groupElements.end()) {
                element = known->second;
                continue;
            }
            element = xml::FirstChild(element, group->c_str());
            if (element != nullptr) groupElements.emplace(*group, element);
        }
        if (element != nullptr) ReadVariable(element, name, found->second);
    }
}
