# Settings the game treats as build settings: the ad SDK key, the ad unit identifiers and the
# outside links. They end up in one generated header, build_settings.h. The SDK key is never
# logged, traced or shown.
set(SCARNFOLD_AD_SDK_KEY
    "sfLocalHouseAdsKey-0000000000000000000000000000000000000000000000000000000000000000000"
    CACHE STRING "Advertising SDK key (86 characters)")
set(SCARNFOLD_AD_INTERSTITIAL_A "a1b2c3d4e5f60718" CACHE STRING "Interstitial unit A")
set(SCARNFOLD_AD_INTERSTITIAL_B "b2c3d4e5f6071829" CACHE STRING "Interstitial unit B")
set(SCARNFOLD_AD_BANNER "c3d4e5f60718293a" CACHE STRING "Banner unit")
set(SCARNFOLD_AD_REWARDED "d4e5f60718293a4b" CACHE STRING "Rewarded video unit")
set(SCARNFOLD_AD_MREC "e5f60718293a4b5c" CACHE STRING "Medium rectangle unit")
set(SCARNFOLD_STORE_URL "https://play.google.com/store/apps/details?id=com.scarnfold.hunt"
    CACHE STRING "The game's store page as the rate buttons open it (a phone build may use the store app's link scheme)")
set(SCARNFOLD_STORE_WEB_URL "https://play.google.com/store/apps/details?id=com.scarnfold.hunt"
    CACHE STRING "Web address of the game's store page, for the share text")
set(SCARNFOLD_MORE_GAMES_URL "https://play.google.com/store/apps/developer?id=Scarnfold"
    CACHE STRING "The maker's page of games")
set(SCARNFOLD_FACEBOOK_URL "https://www.facebook.com/scarnfold" CACHE STRING "Facebook page")
set(SCARNFOLD_YOUTUBE_URL "https://www.youtube.com/@scarnfold" CACHE STRING "YouTube channel")
set(SCARNFOLD_TWITTER_URL "https://twitter.com/scarnfold" CACHE STRING "Twitter page")

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
