#include "HeadlessRun.h"

#include <map>
#include <string>

namespace {

// The duel played by the game's own bot, headless, read back from its log and its dump.
class DuelRun : public test::HeadlessRun {
protected:
    DuelRun() : HeadlessRun("rushline-duel-e2e") {}

    Run Play(const std::string& name) { return HeadlessRun::Play("Scenes/Duel", 40, name); }
    // The live state of every unit in the dump, by object name.
    static std::map<std::string, nlohmann::json> Units(const nlohmann::json& dump) {
        std::map<std::string, nlohmann::json> units;
        for (const nlohmann::json& entry : dump) {
            const nlohmann::json& names = entry["components"];
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == "Unit") {
                    const std::string path = entry.value("path", "");
                    units[path.substr(path.rfind('/') + 1)] = entry["fields"][i];
                }
            }
        }
        return units;
    }
};

// The agent reaches the finish alive, having been hit a few times and having stopped bullets
// with its shield; every enemy ends at 0 hit points with all its bones fallen as a ragdoll; and
// a second run on the seed writes the same scene, byte for byte.
TEST_F(DuelRun, TheBotWinsAndTheSameSeedWritesTheSameScene) {
    const Run run = Play("first");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Count(run.out, "Agent reached the finish"), 1) << run.out;
    EXPECT_EQ(Count(run.out, "Agent died"), 0);
    EXPECT_GT(Count(run.out, "Agent hit: "), 0) << run.out;
    EXPECT_GT(Count(run.out, "Shield stopped a bullet from \"Rifleman"), 0) << run.out;
    EXPECT_GT(Count(run.out, "Autoplay: tap "), 0);
    ASSERT_TRUE(run.dump.is_array()) << run.dumpText.substr(0, 200);
    const auto units = Units(run.dump);
    ASSERT_EQ(units.size(), 5u);
    ASSERT_TRUE(units.contains("Agent"));
    EXPECT_EQ(units.at("Agent")["alive"], true);
    EXPECT_GT(units.at("Agent")["hp"].get<float>(), 0.0f);
    for (const auto& [name, unit] : units) {
        if (name == "Agent") {
            continue;
        }
        EXPECT_EQ(unit["alive"], false) << name;
        EXPECT_EQ(unit["hp"].get<float>(), 0.0f) << name;
        const nlohmann::json& ragdoll = unit["ragdoll"];
        EXPECT_GT(ragdoll["bodies"].get<int>(), 10) << name;
        EXPECT_EQ(ragdoll["dynamic"], ragdoll["bodies"]) << name;
    }

    const Run again = Play("second");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.dumpText == run.dumpText) << "the same seed ended differently";
}

} // namespace
