/*
 * Registers the four labels and the cow image of a row by name, so that a row template can have
 * them assigned.
 */
#include "ranking/RankingRowHolder.h"

namespace game {

TB_REGISTER_TYPE(RankingRowHolder);

void RankingRowHolder::Reflect(platform::TypeBuilder<RankingRowHolder>& t) {
    t.Field("lblNumber", &RankingRowHolder::lblNumber)
        .Field("lblUsername", &RankingRowHolder::lblUsername)
        .Field("lblData", &RankingRowHolder::lblData)
        .Field("lblScore", &RankingRowHolder::lblScore)
        .Field("imgCow", &RankingRowHolder::imgCow);
}

}  // namespace game
