// The ad network's application id and ad-unit identifiers. They are settings, never logged;
// the ones in use are the handlers' interstitialId and rewardedAdId, taken from here.
#pragma once

#include <string>

namespace game {

struct AdUnitIds {
    std::string AD_APP_ID = "local-app";
    std::string firstInterstitial = "local-interstitial-1";
    std::string secondInterstitial = "local-interstitial-2";
    std::string firstRewarded = "local-rewarded-1";
    std::string secondRewarded = "local-rewarded-2";
    std::string banner = "local-banner";
    std::string native = "local-native";
};

}  // namespace game
