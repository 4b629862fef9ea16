#pragma once

#include "engine/core/Event.h"
#include "game/catalogue/BuffSettings.h"
#include "game/persistence/SkullID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BaseConf;
class LevelSettings;

// The player's progress, kept in the preference store: the level number, the level sequence that
// maps level numbers to level ids, coins, keys, the levels won at least once, the owned and
// equipped items and, through the static operations, the bought buff levels.
//
// The sequence: the catalogue's tutorial levels first, then its default sequence, then freshly
// shuffled sequences of the same length, made of blocks of ten in which the 5th and 10th levels
// are bonus levels and the 9th is the boss level.
//
// Construction creates a save in an empty store, repairs an inconsistent one and loads a sound
// one. The save constructed last, while it lives, is the run's save (Save::Active()), which the
// static buff operations store through.
class Save {
public:
    static constexpr std::uint32_t MAX_KEYS_COUNT = 3;
    static constexpr int LEVEL_COUNT_IN_MINI_SEQUENCE = 10; // a block of ten levels
    static constexpr float CURRENT_VERSION = 0.22f;

    // Preference-store keys; other tools read them, so they never change.
    static constexpr const char* COMPLETED_KEY = "completed";
    static constexpr const char* SEQUENCE_KEY = "sequence";
    static constexpr const char* COINS_KEY = "coins";
    static constexpr const char* KEYS_KEY = "keys";
    static constexpr const char* VERSION_KEY = "version";
    static constexpr const char* SKULLS_KEY = "skulls";
    static constexpr const char* OLD_LEVEL_KEY = "level"; // an earlier format's level counter
    // The owned and the active items, as their instance ids joined by '.'.
    static constexpr const char* ITEMS_KEY = "items";
    static constexpr const char* USED_ITEMS_KEY = "used_items";

    using Item = std::shared_ptr<const BaseConf>;

    Save();                                     // on the catalogue Settings::Levels
    explicit Save(const LevelSettings& levels); // on a given catalogue (kept by reference)
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    static Save* Active(); // the run's save, or null
    // Raised when the last tutorial level is left.
    static engine::Event<>& OnTutorialComplete();

    std::uint32_t LevelNumber() const { return _levelNumber; } // 1-based, counting the tutorial
    std::uint32_t Coins() const { return _coinsAmount; }
    std::uint32_t Keys() const { return _keysCount; }
    bool KeysCountIsFull() const { return _keysCount == MAX_KEYS_COUNT; }
    bool TutorialIsOver() const { return TutorialCount() < _levelNumber; }
    unsigned TutorialLevelsCount() const { return TutorialCount(); } // T
    int LevelID() const;     // the id of the level to build; -1 when the sequence has no such place
    bool HasLevelID() const; // the sequence has a place for the level to build
    std::uint32_t ProgressInSequence() const;
    std::uint32_t ProgressInMiniSequence() const; // the place in the block of ten, 0-based
    bool IsBossLevel(int level = -1) const;       // -1: the place in the block of ten
    const std::vector<int>& LevelSequence() const { return _levelSequence; }
    const std::vector<int>& SkullIDs() const { return _skullsID.ids; }

    bool HaveItem(int id) const;
    bool IsUsedItem(int id) const;
    bool ContainsSkullID(int id) const;
    const std::vector<Item>& PurchasedItems() const { return _purchasedItems; }
    const std::vector<Item>& UsedItems() const { return _usedItems; }

    void IncLevel();                   // persists the sequence when it changes
    void ChangeCoinsAmount(int value); // never below 0
    void ChangeKeysAmount(int value);  // kept within 0..3
    void AddItem(Item item);           // stored; then Update()
    void UseItem(Item item);           // one equipped item per class; stored; then Update()
    // Reads the stored owned and active items back through the item catalogue. An id the
    // catalogue lacks is reported and kept in the store, so that a later catalogue finds it.
    using ItemLookup = std::function<Item(int instanceId)>;
    void RestoreItems(const ItemLookup& lookup);
    // Each default item not owned is given, and made active when its class has none: a first
    // run starts with the default vehicles.
    void GrantDefaultItems(const std::vector<Item>& defaults);
    void AddSkullID(int id); // stored at once
    void Update();           // stores level number, coins and keys

    // The bought level of a buff kind, stored under its class name; false (level 0) when never
    // bought.
    template <class T> static bool TryGetBuffLevel(int& level) {
        return TryGetBuffLevel(T::CLASS_NAME, level);
    }
    static bool TryGetBuffLevel(const BaseBuff& buff, int& level);
    static bool TryGetBuffLevel(std::string_view className, int& level);
    // The level of kind T the player owns in a buff catalogue: the stored level, clamped to the
    // kind's last level; false when none is stored or the kind is missing.
    template <class T> static bool TryGetBuff(const BuffSettings& buffs, const T*& buff) {
        int level = 0;
        buff = nullptr;
        return TryGetBuffLevel<T>(level) && buffs.TryGetOwnedBuff(level, buff);
    }
    // One more level of the buff's kind, up to the catalogue's maximum; stored, then the run's
    // save is updated.
    template <class T> static void UpgradeBuff(const T& buff) {
        UpgradeBuff(static_cast<const BaseBuff&>(buff));
    }
    static void UpgradeBuff(const BaseBuff& buff);

    // Sequence rules, public for the content check and the tests.
    // True when the sequence has another length than the reference, is empty, or equals it.
    bool IsDefaultSequence(const std::vector<int>& sequence, bool withTutorial) const;
    // The stored form is read piece by piece: a piece that is no number fits no kind.
    bool SequenceIsIncorrect(const std::string& stored) const;
    static std::string SequenceToString(const std::vector<int>& sequence);

private:
    unsigned TutorialCount() const;
    bool HasAnyKey() const;
    bool HasCollision();
    void Create();
    void Repair();
    void Load();
    void LoadSkulls();
    void StoreSequence(const std::vector<int>& sequence);
    void SetDefaultSequenceInLevelSequence(bool withTutorial);
    void CreateShuffleSequence(); // with the tutorial ids while it is not over
    void CreateShuffleSequence(bool withTutorial);
    bool StoredSequenceHasTutorialID() const;
    void RemoveTutorialIDs();
    void StoreCoins();
    void StoreKeys();
    void StoreItems();

    const LevelSettings& _levels;
    std::shared_ptr<const LevelSettings> _keptLevels; // owns _levels when it came from Settings
    std::vector<int> _tutorialIDs;                    // the catalogue's tutorial ids, read once
    std::uint32_t _levelNumber = 1;
    std::vector<int> _levelSequence;
    std::string _storedSequence; // the sequence as the store holds it
    std::uint32_t _coinsAmount = 0;
    std::uint32_t _keysCount = 0;
    std::vector<Item> _purchasedItems;
    std::vector<Item> _usedItems;
    std::vector<int> _unknownItems, _unknownUsedItems; // stored ids the catalogue lacks
    SkullID _skullsID;
};

} // namespace game
