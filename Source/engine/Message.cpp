/*
 * Builds an array indexed by message number on the first valid lookup and answers name and payload
 * tag queries from it.
 */
#include "engine/Message.h"

#include <array>

namespace {

struct Entry {
    const char* name = nullptr;
    const void* payloadTag = nullptr;
};

const std::array<Entry, kMessageIdCount>& Table() {
    static const std::array<Entry, kMessageIdCount> table = [] {
        // Numbers without a row keep null members, so a gap such as 16 answers null, just like an
        // id out of range.
        std::array<Entry, kMessageIdCount> t{};
#define ZEPALUNE_MESSAGE_ENTRY(number, name, payload) t[number] = Entry{#name, PayloadTag<msg::payload>()};
        ZEPALUNE_MESSAGES(ZEPALUNE_MESSAGE_ENTRY)
#undef ZEPALUNE_MESSAGE_ENTRY
        return t;
    }();
    return table;
}

}  // namespace

const char* MessageName(int32_t id) {
    if (id < 0 || id >= kMessageIdCount) return nullptr;
    return Table()[id].name;
}

const void* MessagePayloadTag(int32_t id) {
    if (id < 0 || id >= kMessageIdCount) return nullptr;
    return Table()[id].payloadTag;
}
