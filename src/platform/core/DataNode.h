#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Where a value stands in a scene or template file.
struct DataMark {
    std::shared_ptr<const std::string> file;
    int line = 0;    // 1-based
    int column = 0;  // 1-based

    std::string ToString() const;
};

// A parsed scene-data value: a scalar, a sequence or a map (entries in file order).
// The file format's own library stays behind the loader; fields read only this.
class DataNode {
public:
    enum class Kind { Null, Scalar, Sequence, Map };

    DataNode() = default;
    static DataNode Scalar(std::string text, DataMark mark);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsSequence() const { return kind_ == Kind::Sequence; }
    bool IsMap() const { return kind_ == Kind::Map; }
    const DataMark& mark() const { return mark_; }
    const char* KindName() const;

    const std::string& scalar() const { return scalar_; }
    const std::vector<DataNode>& items() const { return items_; }
    const std::vector<std::pair<std::string, DataNode>>& entries() const { return entries_; }
    // Where the key of entries()[index] is written (errors about a key point at it).
    const DataMark& keyMark(std::size_t index) const { return keyMarks_[index]; }
    // The value under `key` of a map, or nullptr.
    const DataNode* Find(const std::string& key) const;

    // Scalar readers; nullopt when the text is not of that type.
    std::optional<bool> AsBool() const;
    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;

    // Building (used by the loader and by tests).
    void SetMark(DataMark mark) { mark_ = std::move(mark); }
    void MakeSequence() { kind_ = Kind::Sequence; }
    void MakeMap() { kind_ = Kind::Map; }
    DataNode& Append(DataNode item);
    // Without a key mark the key is taken to stand where its value does.
    DataNode& Insert(std::string key, DataNode value);
    DataNode& Insert(std::string key, DataMark keyMark, DataNode value);

private:
    Kind kind_ = Kind::Null;
    DataMark mark_;
    std::string scalar_;
    std::vector<DataNode> items_;
    std::vector<std::pair<std::string, DataNode>> entries_;
    std::vector<DataMark> keyMarks_;
};

}  // namespace platform
