/*
 * Converts the ranking between records and stored text. On the way out, Format joins lines from
 * FormatLine, which escapes the name so that it cannot contain a field or line separator. On the
 * way back, Parse splits lines and fields with ForEachPiece, checks the encoding, reads numbers
 * with ReadInt and unescapes the name; an unreadable line is dropped without losing the others. No
 * state is kept between calls, and Parse leaves the order alone, so ranking order comes from Sort.
 */
#include "ranking/RankingText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/core/Log.h"

namespace game::ranking_text {
namespace {

// ';' is listed because it separates the fields, '%' and '+' because UnescapeName gives them a
// meaning; a name holding one of them would not read back unchanged otherwise.
constexpr std::string_view kReserved = "!\"#$%&'+,/:;<=>?@[\\]^`{|}";
constexpr char kHex[] = "0123456789abcdef";
constexpr int kMaxWarnings = 10;

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The line feed is left out: Parse has already split the text on it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal 32-bit integer with surrounding white space and a sign allowed.
std::optional<int> ReadInt(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    // from_chars accepts '-' but not '+', so the plus is removed first. Without the inner check,
    // "+-5" would then read as -5.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return std::nullopt;
    }
    if (piece.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // "12x" converts to 12 but stops before the 'x', so the end must be compared too; a value
    // outside the range of int comes back as an error.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

// Splits at `separator`, dropping empty pieces.
template <class Visit>
void ForEachPiece(std::string_view text, char separator, Visit&& visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        // After the last separator find gives npos, which the minimum turns into the end of the
        // text; start then becomes size + 1 and the loop ends. "a;;b" visits "a" at 0 and "b" at
        // 3.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) visit(text.substr(start, end - start), start);
        start = end + 1;
    }
}

}  // namespace

std::string EscapeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // Plain char may be signed; a negative value would break the range tests and the index
        // into kHex. ';' is 0x3B and comes out as "%3b".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out += '+';
        } else if (byte < 0x20 || byte > 0x7E || kReserved.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeName(std::string_view field) {
    if (field.find_first_of("%+") == std::string_view::npos) return std::string(field);
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        // Both digits must lie inside the field. "%3b" gives 3 and 11, so (3 << 4) | 11 is 0x3B, a
        // ';'. If a digit is invalid, just the '%' is copied and the characters after it are read
        // afresh.
        if (c == '%' && i + 2 < field.size()) {
            const int high = HexValue(static_cast<unsigned char>(field[i + 1]));
            const int low = HexValue(static_cast<unsigned char>(field[i + 2]));
            if (high >= 0 && low >= 0) {
                out += static_cast<char>((high << 4) | low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Data goes out unescaped, so it must hold no ';' or line feed; the text made by DateStamp has
// neither.
std::string FormatLine(const ScoreRankingBean& record) {
    return EscapeName(record.UserName) + ";" + record.Data + ";" +
           std::to_string(record.ScoreValue) + ";" + std::to_string(record.NumCow) + "\n";
}

std::string Format(const std::vector<ScoreRankingBean>& records, int maxLines) {
    std::string text;
    // A negative maximum cast straight to size_t would become a huge limit and let every record
    // through.
    const std::size_t limit = maxLines > 0 ? static_cast<std::size_t>(maxLines) : 0;
    for (std::size_t i = 0; i < records.size() && i < limit; ++i) text += FormatLine(records[i]);
    return text;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
            // U+20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF.
        if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
            (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::vector<ScoreRankingBean> Parse(std::string_view text) {
    std::vector<ScoreRankingBean> records;
    int skipped = 0;
    const auto skip = [&skipped](std::size_t lineNumber, std::string_view why) {
        ++skipped;
        if (skipped > kMaxWarnings) return;
        platform::Log::Warning("Ranking - skipped stored line " + std::to_string(lineNumber) +
                               ": " + std::string(why));
    };
    // Line numbers count every line feed, blank lines too, so a warning points at the text.
    std::size_t lineNumber = 1;
    std::size_t counted = 0;
    ForEachPiece(text, '\n', [&](std::string_view line, std::size_t offset) {
        lineNumber +=
            static_cast<std::size_t>(std::count(text.data() + counted, text.data() + offset, '\n'));
        counted = offset;
        if (!IsValidUtf8(line)) return skip(lineNumber, "not UTF-8 text");
        std::string_view pieces[4];
        std::size_t count = 0;
        ForEachPiece(line, ';', [&](std::string_view piece, std::size_t) {
            if (count < 4) pieces[count] = piece;
            // Counting goes on past the fourth piece, so a line with five pieces is kept but its
            // cow count becomes 0.
            ++count;
        });
        if (count < 3) return skip(lineNumber, "fewer than three fields");
        const std::optional<int> score = ReadInt(pieces[2]);
        if (!score) return skip(lineNumber, "the score is not a 32-bit whole number");
        std::string name = UnescapeName(pieces[0]);
        // The raw line can pass while the name fails: "%ff" is plain ASCII until it is unescaped
        // to the byte 0xFF.
        if (!IsValidUtf8(name)) return skip(lineNumber, "the name is not UTF-8 text");
        const int cows = count == 4 ? ReadInt(pieces[3]).value_or(0) : 0;
        records.emplace_back(std::move(name), *score, cows, std::string(pieces[1]));
    });
    if (skipped > kMaxWarnings) {
        platform::Log::Warning("Ranking - skipped " + std::to_string(skipped - kMaxWarnings) +
                               " more stored lines");
    }
    return records;
}

// The sort is not stable, so records with equal scores may end up in either order.
void Sort(std::vector<ScoreRankingBean>& records) {
    // Compared, not subtracted: a difference of two scores can overflow.
    std::sort(records.begin(), records.end(),
              [](const ScoreRankingBean& a, const ScoreRankingBean& b) {
                  return a.ScoreValue > b.ScoreValue;
              });
}

}  // namespace game::ranking_text
