#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// An interned operation or event name: equal names share one id, so dispatch compares ids.
class Name {
public:
    Name() = default;
    explicit Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    std::uint32_t id() const { return id_; }
    const std::string& str() const;
    bool empty() const { return id_ == 0; }

    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator!=(Name a, Name b) { return a.id_ != b.id_; }

private:
    std::uint32_t id_ = 0;
};

}  // namespace platform

template <>
struct std::hash<platform::Name> {
    std::size_t operator()(platform::Name name) const noexcept { return name.id(); }
};
