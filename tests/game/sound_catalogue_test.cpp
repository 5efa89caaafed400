#include "assets/sound_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace md {
namespace {

TEST(SoundCatalogue, NamesEachHandleAndEachAssetOnce) {
  std::set<std::string> handles, assets;
  for (const auto& s : soundCatalogue()) {
    EXPECT_TRUE(handles.insert(s.handle).second) << s.handle;
    EXPECT_TRUE(assets.insert(s.asset).second) << s.asset;
    EXPECT_EQ(s.kind == SoundKind::Narration,
              s.asset.rfind("Nar_", 0) == 0 || s.asset.rfind("Say", 0) == 0)
        << s.asset;
  }
  // Two narrations for each of the 27 narrated pages, and the named ones of the table.
  EXPECT_TRUE(assets.count("Nar_Page2A") && assets.count("Nar_Page3200B"));
  EXPECT_TRUE(assets.count("CatScale8") && assets.count("Say6") && assets.count("AudioBlank"));
  EXPECT_EQ(narratedPageCodes().size(), 27u);
}

}  // namespace
}  // namespace md
