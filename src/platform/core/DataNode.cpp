/*
 * Builds and reads a tree of nodes, each a null, a scalar, a list or a map. Scalars stay text
 * until AsBool, AsInt or AsFloat converts them, and text that does not convert gives nullopt, so
 * the caller decides how to report it. Append and Insert set the kind themselves, which turns a
 * fresh node into a list or map with its first child.
 */
#include "platform/core/DataNode.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::string DataMark::ToString() const {
    return (file ? *file : std::string("<data>")) + ":" + std::to_string(line) + ":" +
           std::to_string(column);
}

DataNode DataNode::Scalar(std::string text, DataMark mark) {
    DataNode node;
    node.kind_ = Kind::Scalar;
    node.scalar_ = std::move(text);
    node.mark_ = std::move(mark);
    return node;
}

const char* DataNode::KindName() const {
    switch (kind_) {
        case Kind::Null:
            return "nothing";
        case Kind::Scalar:
            return "a scalar";
        case Kind::Sequence:
            return "a list";
        case Kind::Map:
            return "a map";
    }
    return "?";
}

const DataNode* DataNode::Find(const std::string& key) const {
    // Searches in insertion order. Insert does not refuse a repeated key, so the first entry wins.
    for (const auto& [name, value] : entries_) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::optional<bool> DataNode::AsBool() const {
    if (kind_ != Kind::Scalar) return std::nullopt;
    if (scalar_ == "true" || scalar_ == "True" || scalar_ == "TRUE") return true;
    if (scalar_ == "false" || scalar_ == "False" || scalar_ == "FALSE") return false;
    return std::nullopt;
}

std::optional<int> DataNode::AsInt() const {
    if (kind_ != Kind::Scalar || scalar_.empty()) return std::nullopt;
    int value = 0;
    const char* begin = scalar_.data();
    const char* end = begin + scalar_.size();
    // from_chars does not accept a leading plus, so it is skipped here and "+7" reads as 7.
    if (*begin == '+') ++begin;
    auto [ptr, error] = std::from_chars(begin, end, value);
    // The number must fill the whole text: "12px" and "3.5" stop early, and 3000000000 overflows a
    // 32-bit int.
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> DataNode::AsFloat() const {
    if (kind_ != Kind::Scalar || scalar_.empty()) return std::nullopt;
    // strtof reports a range error through errno but does not clear it on success, so an old value
    // must not linger.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(scalar_.c_str(), &end);
    // Besides trailing text and overflow such as "1e99", this turns away "inf" and "nan", which
    // strtof accepts.
    if (end != scalar_.c_str() + scalar_.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

DataNode& DataNode::Append(DataNode item) {
    kind_ = Kind::Sequence;
    return items_.emplace_back(std::move(item));
}

DataNode& DataNode::Insert(std::string key, DataNode value) {
    // Copied before value is moved away in the call below.
    DataMark keyMark = value.mark();
    return Insert(std::move(key), std::move(keyMark), std::move(value));
}

DataNode& DataNode::Insert(std::string key, DataMark keyMark, DataNode value) {
    kind_ = Kind::Map;
    // keyMarks_ runs parallel to entries_, so both must grow together.
    keyMarks_.push_back(std::move(keyMark));
    return entries_.emplace_back(std::move(key), std::move(value)).second;
}

}  // namespace platform
