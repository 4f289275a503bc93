#pragma once

#include <ctime>
#include <string>

namespace game {

// One entry of the local high-score ranking.
class ScoreRankingBean {
public:
    // A new entry, stamped with the current local date and time.
    ScoreRankingBean(std::string username, int score, int cow);
    ScoreRankingBean(std::string username, int score, int cow, std::string data);

    std::string UserName;
    int ScoreValue = 0;
    int NumCow = 0;
    // Date and time of entry as display text; never parsed.
    std::string Data;

    // "MM/dd/yyyy HH:mm" when the system language is English, else "dd/MM/yyyy HH:mm";
    // always Gregorian with a slash and a colon.
    static std::string DateStamp(bool english, const std::tm& local);
    static std::string Now();
};

}  // namespace game
