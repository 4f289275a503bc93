#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ranking/ScoreRankingBean.h"

namespace game {

// The ranking's stored text: one line per record, "name;date;score;cows\n", the name escaped.
namespace ranking_text {

// A space becomes '+'; control bytes, bytes above 0x7E and the reserved punctuation become
// "%xx" in lowercase hex; letters, digits and - _ . * ( ) ~ stay.
std::string EscapeName(std::string_view name);
// '+' gives a space and "%xx" (either case) the byte xx; a '%' without two hex digits after
// it stays as it is. The result may be invalid UTF-8: the caller checks.
std::string UnescapeName(std::string_view field);
// One stored line, line feed included.
std::string FormatLine(const ScoreRankingBean& record);
// The first `maxLines` records (none when it is not positive), each as one line.
std::string Format(const std::vector<ScoreRankingBean>& records, int maxLines);

bool IsValidUtf8(std::string_view text);

// Every readable line of `text`, in stored order. A line with fewer than three fields, a score
// that is not a 32-bit integer, or text (raw or unescaped) that is not UTF-8 is skipped with
// one warning naming its number; after the tenth such warning the rest are counted in one
// summary line. A cow count that does not read as a number gives 0.
std::vector<ScoreRankingBean> Parse(std::string_view text);

// Sorted by score, highest first.
void Sort(std::vector<ScoreRankingBean>& records);

}  // namespace ranking_text
}  // namespace game
