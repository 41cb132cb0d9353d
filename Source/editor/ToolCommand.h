#pragma once

class Tool;

// A named command of a tool: a condition on the input word (and for a few
// commands on the tool's state) and the virtual operation it runs. The
// condition calls the operation when it holds and says whether it did.
struct ToolCommand {
    using Operation = void (Tool::*)();
    using Condition = bool (*)(Tool& tool, Operation operation);

    Condition condition = nullptr;
    Operation operation = nullptr;
};
