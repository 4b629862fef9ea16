#include "HeadlessRun.h"

#include <string>

namespace {

// The track's two showcases played by the game's own bot, headless, read back from the log and
// the dump as a person reading them would.
class TrackRun : public test::HeadlessRun {
protected:
    TrackRun() : HeadlessRun("rushline-track-e2e") {}

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    // The dumped fields of `component` on the object whose path ends in `name`.
    static nlohmann::json Fields(const nlohmann::json& dump, const std::string& name,
                                 const std::string& component) {
        for (const nlohmann::json& entry : dump) {
            const std::string path = entry.value("path", "");
            if (path.size() < name.size() ||
                path.compare(path.size() - name.size(), name.size(), name) != 0) {
                continue;
            }
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == component) {
                    return entry["fields"][i];
                }
            }
        }
        return nullptr;
    }
};

// The gallery ends by itself with the agent past the end marker, falling into the pit, and
// the dump shows what each piece of the track did; the same seed writes the same scene.
TEST_F(TrackRun, TheGalleryIsRiddenToThePit) {
    const Run run = Play("Scenes/TrackGallery", 90, "gallery");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "Agent reached the finish")) << run.out;
    EXPECT_FALSE(Has(run.out, "Agent died")) << run.out;
    ASSERT_TRUE(run.dump.is_array()) << run.dumpText.substr(0, 200);
    EXPECT_EQ(Fields(run.dump, "/Agent", "Unit")["alive"], true);
    EXPECT_EQ(Fields(run.dump, "/Agent", "PlayerMovement")["falling"], true);
    EXPECT_EQ(Fields(run.dump, "FallPit/Volume", "FallTrigger")["falls"], 1);
    EXPECT_EQ(Fields(run.dump, "/Trampoline", "Trampoline")["launches"], 1);
    EXPECT_EQ(Fields(run.dump, "/FireworksGate", "FireWorksTrigger")["bursts"], 1);
    EXPECT_EQ(Fields(run.dump, "/Nitro", "Nitro"), nullptr) << "taken, it is gone";
    EXPECT_EQ(Fields(run.dump, "/PathRoad", "RoadGenerator")["built"], true);
    EXPECT_EQ(Fields(run.dump, "/BrickWall", "DestructibleWall")["broken"], true);
    EXPECT_EQ(Fields(run.dump, "TrackGallery/Crate", "ShutterBox")["partsFlying"], true);
    EXPECT_EQ(Fields(run.dump, "/BarrelTrap", "Trap")["isDestructed"], true);
    EXPECT_EQ(Fields(run.dump, "/BarrelLeftFront", "ExplosiveBarrel")["isExploded"], true);
    for (const char* enemy : {"/Rifleman", "/ShieldBearer", "/Shotgunner", "/Brute", "/Bomber",
                              "/LeftGuard", "/RightGuard"}) {
        EXPECT_EQ(Fields(run.dump, enemy, "Unit")["alive"], false) << enemy;
    }

    const Run again = Play("Scenes/TrackGallery", 90, "again");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.dumpText == run.dumpText) << "the same seed ended differently";
}

// On the boss track the bot brings the drone down: the log has the boss's death and the
// victory, and the run ends by itself.
TEST_F(TrackRun, TheBossTrackIsWonWhenTheBossFalls) {
    const Run run = Play("Scenes/BossTrack", 90, "boss");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "Boss down at z = ")) << run.out;
    EXPECT_TRUE(Has(run.out, "Victory: the agent at z = ")) << run.out;
    EXPECT_TRUE(Has(run.out, "Level play: over")) << run.out;
    ASSERT_TRUE(run.dump.is_array());
    EXPECT_EQ(Fields(run.dump, "BossTrack", "LevelPlay")["outcome"], "won");
    EXPECT_EQ(Fields(run.dump, "/Agent", "Unit")["alive"], true);
    EXPECT_GT(Fields(run.dump, "/Level", "InfinityLevel")["completedChunks"].get<int>(), 0);
}

} // namespace
