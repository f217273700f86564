/*
 * Maps ad formats to string literals, so the returned views never dangle.
 */
#include "engine/ads/ad_sdk.h"

namespace engine {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::kInterstitial:
      return "interstitial";
    case AdFormat::kRewarded:
      return "rewarded";
    case AdFormat::kBanner:
      return "banner";
    case AdFormat::kMrec:
      return "mrec";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "interstitial";
}

}  // namespace engine
