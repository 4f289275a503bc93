/*
 * Turns parsed scene nodes into typed field values and reports mismatches through the LoadContext
 * at the position of the offending node. The scalar readers leave their target unchanged on
 * failure. The float-array and record readers carry on after a bad element, so one load can report
 * several errors, and their target may then be partly written. The colour and rotation readers
 * build on ReadFloats.
 */
#include "platform/core/FieldTraits.h"

#include "platform/core/SceneObject.h"

namespace platform::detail {
namespace {
void Expected(LoadContext& context, const DataNode& node, std::string_view what) {
    std::string found = node.IsScalar() ? "\"" + node.scalar() + "\"" : node.KindName();
    context.Error(node.mark(), "expected " + std::string(what) + ", found " + found);
}
}  // namespace

bool ReadBool(bool& value, const DataNode& node, LoadContext& context) {
    if (auto parsed = node.AsBool()) {
        value = *parsed;
        return true;
    }
    Expected(context, node, "bool");
    return false;
}

bool ReadInt(int& value, const DataNode& node, LoadContext& context) {
    if (auto parsed = node.AsInt()) {
        value = *parsed;
        return true;
    }
    Expected(context, node, "int");
    return false;
}

bool ReadFloat(float& value, const DataNode& node, LoadContext& context) {
    if (auto parsed = node.AsFloat()) {
        value = *parsed;
        return true;
    }
    Expected(context, node, "float");
    return false;
}

bool ReadString(std::string& value, const DataNode& node, LoadContext& context) {
    if (node.IsScalar()) {
        value = node.scalar();
        return true;
    }
    // A null node means an empty string, while a sequence or map is an error. Scalars are taken as
    // raw text, so 12 reads as "12".
    if (node.IsNull()) {
        value.clear();
        return true;
    }
    Expected(context, node, "string");
    return false;
}

bool ReadFloats(float* values, int count, const DataNode& node, LoadContext& context,
                std::string_view typeName) {
    if (!node.IsSequence() || static_cast<int>(node.items().size()) != count) {
        Expected(context, node,
                 std::string(typeName) + " ([" + std::to_string(count) + " numbers])");
        return false;
    }
    bool ok = true;
    // ReadFloat stands left of && so that it still runs, and reports, after an earlier element has
    // failed.
    for (int i = 0; i < count; ++i) ok = ReadFloat(values[i], node.items()[i], context) && ok;
    return ok;
}

bool ReadEnum(int& value, const DataNode& node, LoadContext& context, std::string_view typeName,
              const std::vector<std::pair<std::string_view, int>>& names) {
    if (node.IsScalar()) {
        for (const auto& [name, raw] : names) {
            if (name == node.scalar()) {
                value = raw;
                return true;
            }
        }
        // Names are tried first, then a number, which must equal a listed value. With Off = 0 and
        // On = 1, "On" and "1" both give 1, while "2" falls through to the error.
        if (auto parsed = node.AsInt()) {
            for (const auto& [name, raw] : names) {
                if (raw == *parsed) {
                    value = raw;
                    return true;
                }
            }
        }
    }
    std::string choices;
    for (const auto& [name, raw] : names)
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    Expected(context, node, "one of " + std::string(typeName) + " (" + choices + ")");
    return false;
}

bool ReadRecord(const TypeInfo& type, void* record, const DataNode& node, LoadContext& context) {
    if (!node.IsMap()) {
        Expected(context, node, type.name() + " (a map of its fields)");
        return false;
    }
    bool ok = true;
    // The loop follows the written entries, so fields the map leaves out keep the value the record
    // already had.
    for (std::size_t i = 0; i < node.entries().size(); ++i) {
        const auto& [key, value] = node.entries()[i];
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            context.Error(node.keyMark(i), "unknown field \"" + key + "\" of " + type.name());
            ok = false;
            continue;
        }
        ok = field->Read(record, value, context) && ok;
    }
    // Validate sees a record only after its written fields were all read, so it adds no follow-on
    // error about half-read data.
    if (!ok) return false;
    const std::string problem = type.Validate(record);
    if (problem.empty()) return true;
    context.Error(node.mark(), type.name() + ": " + problem);
    return false;
}

std::string MissingComponentText(const SceneObject& object, std::string_view typeName) {
    return "object \"" + object.Path() + "\" has no " + std::string(typeName);
}

}  // namespace platform::detail

namespace platform {

bool FieldTraits<Color>::Read(Color& v, const DataNode& n, LoadContext& c) {
    // Three numbers imply full opacity: [1, 0.5, 0] gives (1, 0.5, 0, 1). Other lengths go to the
    // four-number read, whose error then asks for four.
    if (n.IsSequence() && n.items().size() == 3) {
        v.a = 1.0f;
        return detail::ReadFloats(&v.r, 3, n, c, Name());
    }
    return detail::ReadFloats(&v.r, 4, n, c, "color");
}

bool FieldTraits<Quaternion>::Read(Quaternion& v, const DataNode& n, LoadContext& c) {
    // The angles go to a temporary first, so a failed read leaves the rotation as it was.
    Vector3 degrees(0.0f);
    if (!detail::ReadFloats(&degrees.x, 3, n, c, "rotation (Euler degrees)")) return false;
    v = math::Euler(degrees);
    return true;
}

}  // namespace platform
