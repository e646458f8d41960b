// PlayerPrefs through a running engine: values written in one run are there in the next.
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/EngineFixture.h"

namespace engine {
namespace {

class PlayerPrefsTest : public test::EngineFixture {};

TEST_F(PlayerPrefsTest, ValuesSurviveAnEngineRestartInTheSameDataFolder) {
    // Shows that the folder starts without this key, so what is read after the restart was written
    // by this test.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerData"));
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", 7), 7) << "an absent key reads as the fallback";
    ASSERT_TRUE(PlayerPrefs::SetString("PlayerData", "{\"gold\": 120, \"name\": \"小明\"}"));
    ASSERT_TRUE(PlayerPrefs::SetInt("Gold", -42));
    ASSERT_TRUE(PlayerPrefs::SetFloat("JoystickSize", 0.1f));
    ASSERT_TRUE(PlayerPrefs::SetString("Gone", "x"));
    ASSERT_TRUE(PlayerPrefs::DeleteKey("Gone"));
    // Checked while the engine is still running: the file must exist before shutdown.
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/prefs.db"));

    RestartEngine(DefaultConfig());
    EXPECT_EQ(PlayerPrefs::GetString("PlayerData"), "{\"gold\": 120, \"name\": \"小明\"}");
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), -42);
    // Compared without a tolerance, so the float must come back exactly.
    EXPECT_EQ(PlayerPrefs::GetFloat("JoystickSize"), 0.1f);
    // The deletion has to reach the disk too; one held only in memory would let the key return.
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    EXPECT_FALSE(log().HasError());
}

}  // namespace
}  // namespace engine
