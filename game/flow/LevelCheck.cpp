/*
 * Builds each level template of the catalogue in turn and returns what would stop it being played
 * or won, as text lines. Run loads the layer names, reads the catalogue and drops the entries out
 * of use before it walks the packs, then gives each distinct id with an existing template to
 * CheckTemplate. That helper shares no state between templates: each gets its own world, and an
 * exception while building becomes a problem line, so one broken template doesn't stop the others.
 */
#include "game/flow/LevelCheck.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/catalogue/LevelSettings.h"
#include "game/flow/Level.h"
#include "game/units/Unit.h"

#include <exception>
#include <set>

namespace game {

namespace {

// The template built in a scratch world without waking (no hook runs), as the template check
// does; the run's world is current again afterwards.
std::vector<std::string> CheckTemplate(const std::string& path, const LevelPackItem& item) {
    const std::string file = path + ".json";
    // Declared before the scratch world because locals are destroyed in reverse order: the scratch
    // world goes first, then the previous one becomes current, on the early return as well. With
    // no previous world nothing is restored.
    struct RestoreCurrent {
        engine::World* previous = engine::World::Current();
        ~RestoreCurrent() {
            if (previous) {
                previous->MakeCurrent();
            }
        }
    } restore;
    engine::World scratch;
    engine::GameObject* root = nullptr;
    try {
        root = engine::Assets::LoadTemplate(path)->Instantiate(scratch, nullptr, nullptr, nullptr,
                                                               false);
    } catch (const std::exception& e) {
        // A template that can't be loaded or built gives its exception text as the only problem,
        // since there is no root to inspect.
        return {e.what()};
    }
    std::vector<std::string> problems;
    const Level* level = root->GetComponent<Level>();
    if (!level) {
        problems.push_back(file + ": " + root->name() +
                           ": the level template has no Level component at its root");
    } else {
        if (!level->spawn()) {
            problems.push_back(file + ": " + root->name() +
                               ": Level.spawn names no object, so the agent has no start");
        }
        if (!item.IsBossLevel && !level->finish()) {
            problems.push_back(file + ": " + root->name() +
                               ": Level.finish names no object with a Finish, so level " +
                               std::to_string(item.ID) + " could never be won");
        }
    }
    // Asked even when the root has no Level, so a boss template can report both that and the
    // missing boss.
    if (item.IsBossLevel) {
        bool hasBoss = false;
        for (Unit* unit : root->GetComponentsInChildren<Unit>(true)) {
            hasBoss |= unit->CompareTag(Unit::BOSS_TAG);
        }
        if (!hasBoss) {
            problems.push_back(file + ": " + root->name() + ": level " + std::to_string(item.ID) +
                               " is a boss level without a unit tagged \"" + Unit::BOSS_TAG +
                               "\", so it could never be won");
        }
    }
    return problems;
}

} // namespace

std::vector<std::string> LevelCheck::Run() {
    // Level templates name their layers ("Road"); the names come from the content's layer file,
    // as at the game's start (a broken file is the template check's to report).
    if (engine::Assets::Exists(engine::PhysicsLayers::CONTENT_PATH)) {
        try {
            engine::PhysicsLayers::LoadFromContent();
        } catch (const std::exception&) {
        }
    }
    const std::string catalogue = std::string(LevelSettings::ASSET_PATH) + ".json";
    std::unique_ptr<LevelSettings> levels;
    try {
        levels = LevelSettings::Read(LevelSettings::ASSET_PATH);
    } catch (const std::exception&) {
        // An empty list therefore also comes back when no template was looked at.
        return {}; // the catalogue check reports an unreadable catalogue
    }
    levels->RemoveUnavailable();
    std::vector<std::string> problems;
    std::set<int> seen;
    for (const LevelPack& pack : levels->SetOfLevelPacks) {
        for (const LevelPackItem& listed : pack.Levels) {
            // An id listed twice, say 7 in two packs, is built and reported once.
            if (!seen.insert(listed.ID).second) {
                continue;
            }
            // Play builds the last entry of an id.
            const LevelPackItem& item = levels->GetLevelByID(listed.ID);
            const std::string path = LevelSettings::LevelTemplatePath(item.ID);
            if (!engine::Assets::Exists(path + ".json")) {
                problems.push_back(catalogue + ": SetOfLevelPacks: level " +
                                   std::to_string(item.ID) + " has no level template " + path);
                // Without a file there is nothing to build, so the missing template is this id's
                // one problem.
                continue;
            }
            for (std::string& problem : CheckTemplate(path, item)) {
                problems.push_back(std::move(problem));
            }
        }
    }
    return problems;
}

} // namespace game
