/*
 * Interns each distinct text once in a table that only grows: a name's id is its index in the text
 * list, and id 0 is the empty name.
 */
#include "platform/core/Name.h"

#include <deque>
#include <unordered_map>

namespace platform {
namespace {

struct NameTable {
    std::deque<std::string> texts{""};
    std::unordered_map<std::string_view, std::uint32_t> ids{{texts.front(), 0}};
};

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

Name::Name(std::string_view text) {
    NameTable& table = Table();
    auto found = table.ids.find(text);
    if (found != table.ids.end()) {
        id_ = found->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(table.texts.size());
    // The map key is a view of this stored string; a deque leaves existing elements in place when
    // it grows at the back, so the view stays valid.
    const std::string& stored = table.texts.emplace_back(text);
    table.ids.emplace(stored, id_);
}

const std::string& Name::str() const {
    return Table().texts[id_];
}

}  // namespace platform
