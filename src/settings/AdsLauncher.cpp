/*
 * Offers one operation, ShowAd, which shows an advert if one is ready and otherwise does nothing,
 * without waiting or retrying.
 */
#include "settings/AdsLauncher.h"

#include "platform/ads/Advertising.h"

namespace game {

TB_REGISTER_TYPE(AdsLauncher);

void AdsLauncher::Reflect(platform::TypeBuilder<AdsLauncher>& t) {
    t.Operation("ShowAd", &AdsLauncher::ShowAd);
}

void AdsLauncher::ShowAd() {
    if (platform::Advertising::IsReady()) platform::Advertising::Show();
}

}  // namespace game
