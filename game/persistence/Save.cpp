/*
 * Keeps a player's progress in memory and mirrors it into the preference store. Construction takes
 * one of three paths: an empty store gets a new save, an inconsistent one is repaired and a sound
 * one is read. Then the level number and the level sequence decide which level id to build, and
 * IncLevel moves them forward. Coins, keys and the level number change in memory and reach the
 * store through Update, while sequences, items and skull ids are written as they change. Stored
 * items return only through RestoreItems, which must run before an item is added or equipped.
 */
#include "game/persistence/Save.h"

#include "engine/core/Random.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/catalogue/BaseBuff.h"
#include "game/catalogue/BaseConf.h"
#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/LevelSettings.h"
#include "game/persistence/Settings.h"
#include "game/util/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace game {

using engine::PlayerPrefs;

namespace {

// The pointer is handed out by reference, so the constructor and destructor can assign through the
// call.
Save*& ActiveSave() {
    static Save* active = nullptr;
    return active;
}

// The pieces of a stored sequence; an empty text has none.
std::vector<std::string> SplitPieces(const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        // Each dot ends a piece, so neighbouring or trailing dots give empty pieces: "3..7" splits
        // into "3", "" and "7".
        const std::size_t dot = text.find('.', start);
        pieces.push_back(
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return pieces;
}

// A whole piece in decimal, or nothing.
std::optional<int> ParsePiece(const std::string& piece) {
    int value = 0;
    const char* first = piece.data();
    const char* last = first + piece.size();
    if (first != last && *first == '+') {
        ++first; // a sign the number form allows
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // std::from_chars stops at the first character it cannot use, so "12a" yields 12 with end
    // short of last and is refused here. An empty piece, a lone '+' and a number too big for int
    // are refused too.
    if (first == last || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// The ids of a stored sequence; a piece that does not parse is skipped with a log line.
std::vector<int> ParseSequence(const std::string& text) {
    // The result can be shorter than the piece list: "3.x.7" gives {3, 7}. Code that judges places
    // in the stored text must therefore work on the pieces.
    std::vector<int> ids;
    for (const std::string& piece : SplitPieces(text)) {
        if (std::optional<int> id = ParsePiece(piece)) {
            ids.push_back(*id);
        } else {
            Log::Info("Error parse level sequence element " + piece);
        }
    }
    return ids;
}

// The shortest text that reads back as the same float: 0.22 for CURRENT_VERSION.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // std::to_chars writes no terminator, so the end of the text comes from result.ptr.
    return std::string(buffer.data(), result.ptr);
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The keys whose absence makes a stored save incomplete ("skulls" alone is not one of them).
constexpr std::array<const char*, 5> REQUIRED_KEYS = {
    Save::COMPLETED_KEY, Save::COINS_KEY, Save::SEQUENCE_KEY, Save::VERSION_KEY, Save::KEYS_KEY};

} // namespace

// Delegates to the other constructor; with no catalogue loaded, the throw ends construction before
// the store is touched.
Save::Save()
    : Save(Settings::Levels ? *Settings::Levels
                            : throw std::logic_error("the level catalogue is not loaded")) {
    // Settings may load a new catalogue later; this save keeps the one it was built on.
    _keptLevels = Settings::Levels;
}

// No key at all means a new player; otherwise HasCollision tells an inconsistent store from a
// sound one. The item lists stay empty here, because turning stored ids into items needs the
// lookup that RestoreItems receives.
Save::Save(const LevelSettings& levels)
    : _levels(levels), _tutorialIDs(levels.GetTutorialLevelsID()) {
    _levelNumber = 1;
    _purchasedItems.clear();
    _usedItems.clear();
    _skullsID = SkullID{};
    if (!HasAnyKey()) {
        Create();
    } else if (HasCollision()) {
        Repair();
    } else {
        Load();
    }
    // Registered last, so if building a sequence throws, the previously active save stays
    // registered.
    ActiveSave() = this;
}

Save::~Save() {
    // An older save destroyed after a newer one was built must not clear the newer one's
    // registration.
    if (ActiveSave() == this) {
        ActiveSave() = nullptr;
    }
}

Save* Save::Active() {
    return ActiveSave();
}

engine::Event<>& Save::OnTutorialComplete() {
    static engine::Event<> event;
    return event;
}

unsigned Save::TutorialCount() const {
    return unsigned(_tutorialIDs.size());
}

bool Save::HasAnyKey() const {
    // A store holding only "skulls" still counts as a save. It goes to Repair, which reads the
    // skull list, and not to Create, which would overwrite it with an empty one.
    return std::any_of(REQUIRED_KEYS.begin(), REQUIRED_KEYS.end(),
                       [](const char* key) { return PlayerPrefs::HasKey(key); }) ||
           PlayerPrefs::HasKey(SKULLS_KEY);
}

// --- derived values ---

std::uint32_t Save::ProgressInSequence() const {
    // Past this guard _levelNumber is at least TutorialCount() + 1, so the unsigned subtraction
    // cannot wrap, and the modulo has a non-zero divisor.
    if (!TutorialIsOver() || _levelSequence.empty()) {
        return 0;
    }
    // With 3 tutorial levels and 20 ids, level 4 gives 0, level 23 gives 19 and level 24 starts
    // over at 0.
    return (_levelNumber - TutorialCount() - 1) % std::uint32_t(_levelSequence.size());
}

std::uint32_t Save::ProgressInMiniSequence() const {
    if (!TutorialIsOver()) {
        return 0;
    }
    return (_levelNumber - TutorialCount() - 1) % LEVEL_COUNT_IN_MINI_SEQUENCE;
}

bool Save::HasLevelID() const {
    // During the tutorial the sequence begins with the tutorial ids, so the level number minus one
    // indexes it directly. Afterwards those ids are gone and the place is counted from the
    // tutorial's end. An empty sequence fails the test below in both cases.
    const std::uint32_t index = TutorialIsOver() ? ProgressInSequence() : _levelNumber - 1;
    return index < _levelSequence.size();
}

int Save::LevelID() const {
    // Without a place for the level, the level load fails with a clear error instead of reading
    // past the list.
    if (!HasLevelID()) {
        return -1;
    }
    return _levelSequence[TutorialIsOver() ? ProgressInSequence() : _levelNumber - 1];
}

bool Save::IsBossLevel(int level) const {
    if (!TutorialIsOver()) {
        return false;
    }
    const std::int64_t place = level == -1 ? std::int64_t(ProgressInMiniSequence()) : level;
    // The place is 0-based, so 8 is the ninth level. A level passed in is compared as it is, so it
    // must already be a place within the block of ten.
    return place == 8;
}

bool Save::HaveItem(int id) const {
    return std::any_of(_purchasedItems.begin(), _purchasedItems.end(),
                       [id](const Item& item) { return item && item->instanceId == id; });
}

bool Save::IsUsedItem(int id) const {
    return std::any_of(_usedItems.begin(), _usedItems.end(),
                       [id](const Item& item) { return item && item->instanceId == id; });
}

bool Save::ContainsSkullID(int id) const {
    return Contains(_skullsID.ids, id);
}

// --- changes ---

void Save::ChangeCoinsAmount(int value) {
    // The store keeps coins as a 32-bit signed int: more than it can hold would come back negative.
    const std::int64_t coins = std::int64_t(_coinsAmount) + value;
    // The sum is formed in 64 bits, so it cannot wrap before the clamp: 5 coins with a change of
    // -8 become 0.
    _coinsAmount =
        std::uint32_t(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<int>::max()));
}

void Save::ChangeKeysAmount(int value) {
    const std::int64_t keys = std::int64_t(_keysCount) + value;
    _keysCount = std::uint32_t(std::clamp<std::int64_t>(keys, 0, MAX_KEYS_COUNT));
}

void Save::AddItem(Item item) {
    // Ownership is judged by instance id. A null or already owned item leaves the lists alone, yet
    // Update still runs.
    if (item && !HaveItem(item->instanceId)) {
        _purchasedItems.push_back(std::move(item));
        StoreItems();
    }
    Update();
}

void Save::UseItem(Item item) {
    if (item) {
        // Items of one class share a single slot: equipping a second one replaces the first in
        // place, and only a new class extends the list.
        auto sameClass = std::find_if(_usedItems.begin(), _usedItems.end(), [&](const Item& used) {
            return used && engine::SameType(*used, *item);
        });
        if (sameClass != _usedItems.end()) {
            *sameClass = std::move(item);
        } else {
            _usedItems.push_back(std::move(item));
        }
        StoreItems();
    }
    Update();
}

namespace {
std::string JoinIds(const std::vector<Save::Item>& items, const std::vector<int>& unknown) {
    std::vector<int> ids;
    for (const Save::Item& item : items) {
        if (item) {
            ids.push_back(item->instanceId);
        }
    }
    // Ids the item catalogue did not know go back into the text after the known ones; left out,
    // they would vanish from the store at the next write.
    ids.insert(ids.end(), unknown.begin(), unknown.end());
    return Save::SequenceToString(ids);
}
} // namespace

// Both keys are rewritten whole from memory, so a call before RestoreItems would drop the ids
// stored earlier.
void Save::StoreItems() {
    PlayerPrefs::SetString(ITEMS_KEY, JoinIds(_purchasedItems, _unknownItems));
    PlayerPrefs::SetString(USED_ITEMS_KEY, JoinIds(_usedItems, _unknownUsedItems));
}

void Save::RestoreItems(const ItemLookup& lookup) {
    _purchasedItems.clear();
    _usedItems.clear();
    _unknownItems.clear();
    _unknownUsedItems.clear();
    // Fills the lists without writing to the store. An empty lookup function makes every id
    // unknown.
    const auto read = [&](const char* key, std::vector<Item>& items, std::vector<int>& unknown) {
        for (int id : ParseSequence(PlayerPrefs::GetString(key, ""))) {
            Item item = lookup ? lookup(id) : nullptr;
            if (!item) {
                Log::Error(std::string("The stored item ") + std::to_string(id) + " under \"" +
                           key + "\" is not in the item catalogue; it is kept in the store");
                unknown.push_back(id);
            } else if (std::none_of(items.begin(), items.end(),
                                    [id](const Item& i) { return i->instanceId == id; })) {
                items.push_back(std::move(item));
            }
        }
    };
    read(ITEMS_KEY, _purchasedItems, _unknownItems);
    read(USED_ITEMS_KEY, _usedItems, _unknownUsedItems);
}

void Save::GrantDefaultItems(const std::vector<Item>& defaults) {
    for (const Item& item : defaults) {
        if (!item) {
            continue;
        }
        if (!HaveItem(item->instanceId)) {
            AddItem(item);
        }
        // Checked after the grant and anew for each item: when a class has nothing active, the
        // first default of that class becomes active and a second one is only owned.
        const bool classHasActive =
            std::any_of(_usedItems.begin(), _usedItems.end(),
                        [&](const Item& used) { return used && engine::SameType(*used, *item); });
        if (!classHasActive) {
            UseItem(item);
        }
    }
}

void Save::AddSkullID(int id) {
    // A level won again changes nothing; a new id rewrites the whole record here, without waiting
    // for Update.
    if (!ContainsSkullID(id)) {
        _skullsID.ids.push_back(id);
        PlayerPrefs::SetString(SKULLS_KEY, _skullsID.ToJson());
    }
}

void Save::StoreCoins() {
    // The cast keeps the value, because _coinsAmount is held between 0 and the largest int
    // wherever it is set.
    PlayerPrefs::SetInt(COINS_KEY, int(_coinsAmount));
}
void Save::StoreKeys() {
    PlayerPrefs::SetInt(KEYS_KEY, int(_keysCount));
}

void Save::Update() {
    PlayerPrefs::SetInt(COMPLETED_KEY, int(_levelNumber));
    StoreCoins();
    StoreKeys();
    Log::Info("Player save updated: level " + std::to_string(_levelNumber) + " by id " +
              std::to_string(LevelID()) + ", coins " + std::to_string(_coinsAmount) + ", keys " +
              std::to_string(_keysCount) + ", version " + FloatText(CURRENT_VERSION));
}

void Save::IncLevel() {
    // Progress and length are read before RemoveTutorialIDs shortens the sequence. Progress is 0
    // throughout the tutorial, so the end test below can fire there only for a sequence of at most
    // one id or an emptied one.
    const std::uint32_t progress = ProgressInSequence();
    const std::size_t length = _levelSequence.size();
    // TutorialIsOver is still false on the last tutorial level, so the two conditions together
    // hold on exactly that level.
    const bool leavingTutorial = !TutorialIsOver() && _levelNumber >= TutorialCount();
    if (leavingTutorial) {
        RemoveTutorialIDs();
        // Listeners run with the sequence already trimmed, while LevelNumber() still returns the
        // last tutorial level.
        OnTutorialComplete().Invoke();
    }
    // A stored sequence of tutorial levels only is empty once they are left: the next level needs
    // a new sequence as much as the end of one does.
    if (progress + 1 >= length || _levelSequence.empty()) {
        // TutorialIsOver still answers for the old level number here. Without leavingTutorial, a
        // sequence made on leaving the tutorial would begin with the tutorial ids again.
        CreateShuffleSequence(!TutorialIsOver() && !leavingTutorial);
    }
    // With 20 ids, leaving place 19 has just made a new sequence, and this step lands on its place
    // 0. The new number stays in memory until Update stores it.
    ++_levelNumber;
}

// --- buffs ---

bool Save::TryGetBuffLevel(const BaseBuff& buff, int& level) {
    return TryGetBuffLevel(buff.ClassName(), level);
}

bool Save::TryGetBuffLevel(std::string_view className, int& level) {
    // HasKey separates a buff that was never bought from a stored level 0, which GetInt's default
    // alone could not do.
    if (!PlayerPrefs::HasKey(className)) {
        level = 0;
        return false;
    }
    level = PlayerPrefs::GetInt(className, 0);
    return true;
}

void Save::UpgradeBuff(const BaseBuff& buff) {
    int level = 0;
    TryGetBuffLevel(buff, level);
    // Without a buff catalogue the maximum is 0 and the level does not rise. With a maximum of 3,
    // a stored 2 becomes 3 and a stored 3 stays 3; the level is written back either way.
    const int maxLevel = Settings::Buffs ? Settings::Buffs->MaxLevelOf(typeid(buff)) : 0;
    if (maxLevel >= level + 1) {
        ++level;
    }
    PlayerPrefs::SetInt(buff.ClassName(), level);
    if (Save* save = Active()) {
        save->Update();
    }
}

// --- the sequence ---

std::string Save::SequenceToString(const std::vector<int>& sequence) {
    std::string text;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(sequence[i]);
    }
    return text;
}

void Save::StoreSequence(const std::vector<int>& sequence) {
    // Text, store and list change together, and the list is parsed from the same text that a later
    // Load reads: {3, 12} is stored as "3.12".
    _storedSequence = SequenceToString(sequence);
    PlayerPrefs::SetString(SEQUENCE_KEY, _storedSequence);
    _levelSequence = ParseSequence(_storedSequence);
}

bool Save::IsDefaultSequence(const std::vector<int>& sequence, bool withTutorial) const {
    const std::vector<int> reference = _levels.GetLevelsIDForDefaultSequence(withTutorial);
    // With this result, callers see a deviation only in a sequence of the reference's length that
    // holds other ids or another order.
    if (reference.size() != sequence.size() || sequence.empty()) {
        return true;
    }
    return reference == sequence;
}

bool Save::StoredSequenceHasTutorialID() const {
    // Reads the stored text and not _levelSequence, because HasCollision calls this before the
    // list has been filled.
    for (const std::string& piece : SplitPieces(_storedSequence)) {
        if (std::optional<int> id = ParsePiece(piece); id && Contains(_tutorialIDs, *id)) {
            return true;
        }
    }
    return false;
}

bool Save::SequenceIsIncorrect(const std::string& stored) const {
    const std::vector<std::string> pieces = SplitPieces(stored);
    const auto hasTutorialID = std::any_of(pieces.begin(), pieces.end(), [&](const std::string& p) {
        std::optional<int> id = ParsePiece(p);
        return id && Contains(_tutorialIDs, *id);
    });
    // The block rules are applied only after the tutorial and to a sequence free of tutorial ids.
    // HasCollision and Repair test for misplaced tutorial ids themselves.
    if (!TutorialIsOver() || hasTutorialID) {
        return false;
    }
    if (pieces.size() != _levels.DefaultSequence.size()) {
        Log::Info("Sequence have unusual length");
        return true;
    }
    const std::vector<int> bonus = _levels.GetBonusLevelsID();
    const std::vector<int> boss = _levels.GetBossLevelsID();
    const std::vector<int> games = _levels.GetGameLevelsID();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::optional<int> id = ParsePiece(pieces[i]);
        const auto in = [&](const std::vector<int>& kind) { return id && Contains(kind, *id); };
        // The 1-based place within the block, where the tenth level gives 0: index 4 gives 5,
        // index 8 gives 9 and index 9 gives 0.
        const std::size_t r = (i + 1) % LEVEL_COUNT_IN_MINI_SEQUENCE;
        if (r == 0 && !in(bonus)) {
            Log::Info("last level must be bonus level");
            return true;
        }
        if (r == 9 && !in(boss)) {
            Log::Info("9 level must be boss level");
            return true;
        }
        if (r == 5 && !in(bonus)) {
            Log::Info("5 level must be bonus level");
            return true;
        }
        if (r != 0 && r != 9 && r != 5 && !in(games)) {
            Log::Info(std::to_string(i) + " level must be game level");
            return true;
        }
    }
    return false;
}

void Save::RemoveTutorialIDs() {
    for (int id : _tutorialIDs) {
        // Removes the first occurrence of each tutorial id; an id that is not in the list is
        // passed over.
        auto found = std::find(_levelSequence.begin(), _levelSequence.end(), id);
        if (found != _levelSequence.end()) {
            _levelSequence.erase(found);
        }
    }
    // The copy keeps the argument apart from _levelSequence, which StoreSequence reassigns.
    StoreSequence(std::vector<int>(_levelSequence));
}

void Save::SetDefaultSequenceInLevelSequence(bool withTutorial) {
    StoreSequence(_levels.GetLevelsIDForDefaultSequence(withTutorial));
}

void Save::CreateShuffleSequence() {
    // The current level number decides whether the tutorial ids lead the new sequence.
    CreateShuffleSequence(!TutorialIsOver());
}

void Save::CreateShuffleSequence(bool withTutorial) {
    struct Pool {
        const char* kind;
        std::vector<int> (LevelSettings::*fill)() const;
        std::vector<int> ids;
    };
    Pool games{"game", &LevelSettings::GetGameLevelsID, {}};
    Pool bonus{"bonus", &LevelSettings::GetBonusLevelsID, {}};
    Pool boss{"boss", &LevelSettings::GetBossLevelsID, {}};
    for (Pool* pool : {&games, &bonus, &boss}) {
        pool->ids = (_levels.*pool->fill)();
    }

    std::vector<int> sequence = withTutorial ? _tutorialIDs : std::vector<int>();
    // The length leaves out the tutorial ids, and p counts from the first place after them, so the
    // blocks of ten line up with ProgressInMiniSequence.
    const std::size_t length = _levels.DefaultSequence.size();
    for (std::size_t p = 1; p <= length; ++p) {
        const std::size_t r = p % LEVEL_COUNT_IN_MINI_SEQUENCE;
        Pool& pool = (r == 5 || r == 0) ? bonus : (r == 9 ? boss : games);
        // Draws take ids out of the pool, which is refilled only when used up. With 3 bonus ids
        // and a length of 20, places 5, 10 and 15 use them all and place 20 draws from a refilled
        // pool.
        if (pool.ids.empty()) {
            pool.ids = (_levels.*pool.fill)();
        }
        if (pool.ids.empty()) {
            // Checked by the content check; stop here rather than store a sequence that breaks
            // the block-of-ten rule.
            throw std::runtime_error(
                std::string("cannot build a level sequence: the level catalogue "
                            "has no ") +
                pool.kind + " level");
        }
        // The draw relies on Range leaving out its upper bound, since an index equal to the size
        // would run past the pool.
        const int index = engine::Random::Range(0, int(pool.ids.size()));
        sequence.push_back(pool.ids[std::size_t(index)]);
        pool.ids.erase(pool.ids.begin() + index);
    }
    // Stored only once complete, so a throw above leaves the earlier sequence untouched.
    StoreSequence(sequence);
    Log::Info("New level sequence created! " + _storedSequence);
}

// --- construction ---

bool Save::HasCollision() {
    // The checks run from missing keys to finer rules, and the first failure decides. They set
    // _levelNumber and _storedSequence on the way; Load or Repair sets both again afterwards.
    for (const char* key : REQUIRED_KEYS) {
        if (!PlayerPrefs::HasKey(key)) {
            Log::Info("Collision detect: insufficientData");
            return true;
        }
    }
    // The tests below depend on whether the tutorial is over, so they use the stored level.
    const int completed = PlayerPrefs::GetInt(COMPLETED_KEY, 0);
    if (completed < 1) {
        Log::Info("Collision detect: level number " + std::to_string(completed) + " below 1");
        return true;
    }
    // Must be set before TutorialIsOver is asked below, as that compares this number with the
    // tutorial's length.
    _levelNumber = std::uint32_t(completed);
    _storedSequence = PlayerPrefs::GetString(SEQUENCE_KEY);
    const std::vector<std::string> pieces = SplitPieces(_storedSequence);
    const bool anyNumber = std::any_of(pieces.begin(), pieces.end(), [](const std::string& p) {
        return ParsePiece(p).has_value();
    });
    if (!anyNumber) {
        // No level could ever be built from it.
        Log::Info("Collision detect: empty level sequence");
        return true;
    }
    std::vector<int> parsed;
    for (const std::string& piece : pieces) {
        if (std::optional<int> id = ParsePiece(piece)) {
            parsed.push_back(*id);
        }
    }
    const bool tutorialOver = TutorialIsOver();
    // The block rules are consulted only for a sequence that differs from the default one at equal
    // length; a shuffled sequence that keeps the rules passes.
    if (!IsDefaultSequence(parsed, !tutorialOver) && SequenceIsIncorrect(_storedSequence)) {
        return true;
    }
    const bool hasTutorialID = StoredSequenceHasTutorialID();
    // Once the tutorial is over, places are counted without its ids, so any left in the sequence
    // would shift the levels after them. The next test covers the reverse: a running tutorial
    // whose ids are gone.
    if (tutorialOver && hasTutorialID) {
        return true;
    }
    if (!tutorialOver && !hasTutorialID) {
        return true;
    }
    if (!tutorialOver && parsed.size() < TutorialCount()) {
        // During the tutorial the level number indexes the sequence directly: a sequence shorter
        // than the tutorial runs out before it ends, and no level could be built.
        Log::Info("Collision detect: level sequence shorter than the tutorial");
        return true;
    }
    return false;
}

void Save::LoadSkulls() {
    const std::string text = PlayerPrefs::GetString(SKULLS_KEY);
    if (std::optional<SkullID> record = SkullID::FromJson(text)) {
        _skullsID = std::move(*record);
    } else {
        // Only the list in memory is emptied; the unreadable text stays in the store until
        // AddSkullID writes a new record.
        _skullsID = SkullID{};
        Log::Error("Cannot read the stored \"skulls\" record " + text + "; starting an empty list");
    }
}

void Save::Create() {
    // All five required keys are written in this method, so the next construction finds a complete
    // save. Stored items and buff levels are not touched.
    _levelNumber = 1;
    PlayerPrefs::SetInt(COMPLETED_KEY, 1);
    _coinsAmount = 0;
    StoreCoins();
    _keysCount = 0;
    StoreKeys();
    SetDefaultSequenceInLevelSequence(true);
    _skullsID = SkullID{};
    PlayerPrefs::SetString(SKULLS_KEY, _skullsID.ToJson());
    PlayerPrefs::SetFloat(VERSION_KEY, CURRENT_VERSION);
    Log::Info("New save created: level sequence " + _storedSequence + " version " +
              FloatText(CURRENT_VERSION));
}

void Save::Load() {
    _storedSequence = PlayerPrefs::GetString(SEQUENCE_KEY);
    _levelSequence = ParseSequence(_storedSequence);
    // Out-of-range numbers are corrected in memory only: a stored key count of 5 is read as 3, and
    // negative coins as 0. The store keeps its values until the next Update.
    _levelNumber = std::uint32_t(std::max(1, PlayerPrefs::GetInt(COMPLETED_KEY, 1)));
    _coinsAmount = std::uint32_t(std::max(0, PlayerPrefs::GetInt(COINS_KEY, 0)));
    _keysCount =
        std::uint32_t(std::clamp(PlayerPrefs::GetInt(KEYS_KEY, 0), 0, int(MAX_KEYS_COUNT)));
    if (PlayerPrefs::HasKey(SKULLS_KEY)) {
        LoadSkulls();
    }
    Log::Info("Save loaded: level " + std::to_string(_levelNumber) + " by id " +
              std::to_string(LevelID()) + ", coins " + std::to_string(_coinsAmount) + ", keys " +
              std::to_string(_keysCount) + ", version " + FloatText(CURRENT_VERSION));
    Log::Info("Loaded level sequence: " + _storedSequence);
}

void Save::Repair() {
    PlayerPrefs::SetFloat(VERSION_KEY, CURRENT_VERSION);

    // The plain numbers are settled and written back first, because the choice of sequence further
    // down depends on the corrected level number.
    _keysCount =
        std::uint32_t(std::clamp(PlayerPrefs::GetInt(KEYS_KEY, 0), 0, int(MAX_KEYS_COUNT)));
    StoreKeys();
    Log::Info("Keys amount collision fixed.");

    _coinsAmount = std::uint32_t(std::max(0, PlayerPrefs::GetInt(COINS_KEY, 0)));
    StoreCoins();
    Log::Info("Coins amount collision fixed.");

    // The old counter wins, but only when it reads as a number: a damaged one must not throw the
    // player back to the first level.
    constexpr int UNREADABLE = std::numeric_limits<int>::min();
    // The sentinel covers an absent counter as well. An old counter of 7 beats a "completed" of 3;
    // with no old counter, a "completed" of 0 becomes level 1.
    const int old = PlayerPrefs::GetInt(OLD_LEVEL_KEY, UNREADABLE);
    const int stored = old != UNREADABLE ? old : PlayerPrefs::GetInt(COMPLETED_KEY, 0);
    _levelNumber = std::uint32_t(std::max(1, stored));
    PlayerPrefs::SetInt(COMPLETED_KEY, int(_levelNumber));
    // Left in place, the old counter would override newer progress at the next repair.
    PlayerPrefs::DeleteKey(OLD_LEVEL_KEY);
    Log::Info("Level completed counting collision fixed.");

    if (PlayerPrefs::HasKey(SKULLS_KEY)) {
        LoadSkulls();
    } else {
        _skullsID = SkullID{};
        PlayerPrefs::SetString(SKULLS_KEY, _skullsID.ToJson());
    }

    const bool tutorialOver = TutorialIsOver();
    // With 3 tutorial levels and a default sequence of 20, level 23 ends the first pass and level
    // 24 is past it, where shuffled sequences are expected.
    const bool pastFirstPass = _levelNumber > TutorialCount() + _levels.DefaultSequence.size();
    if (PlayerPrefs::HasKey(SEQUENCE_KEY)) {
        _storedSequence = PlayerPrefs::GetString(SEQUENCE_KEY);
        _levelSequence = ParseSequence(_storedSequence);
        // During the first pass the order must be the catalogue's own, so a sequence of equal
        // length with other contents is replaced by the default.
        if (!pastFirstPass && !IsDefaultSequence(_levelSequence, !tutorialOver)) {
            SetDefaultSequenceInLevelSequence(!tutorialOver);
        }
        const bool hasTutorialID = StoredSequenceHasTutorialID();
        // Must come before the SequenceIsIncorrect test, which accepts any sequence that still
        // holds a tutorial id.
        if (tutorialOver && hasTutorialID) {
            RemoveTutorialIDs();
        } else if (!tutorialOver && !hasTutorialID) {
            SetDefaultSequenceInLevelSequence(true);
        }
        if (!tutorialOver && _levelSequence.size() < TutorialCount()) {
            SetDefaultSequenceInLevelSequence(true);
        }
        // Each replacement above also renewed _storedSequence, so this judges the sequence now in
        // force. It is false during the tutorial, so a shuffle here carries no tutorial ids.
        if (SequenceIsIncorrect(_storedSequence)) {
            Log::Warning("Sequence is change. Trying create new shuffled sequence...");
            CreateShuffleSequence();
        }
    } else if (pastFirstPass) {
        CreateShuffleSequence();
    } else {
        SetDefaultSequenceInLevelSequence(!tutorialOver);
    }

    Log::Info("Save collision fixed! level " + std::to_string(_levelNumber) + " by id " +
              std::to_string(LevelID()) + ", coins " + std::to_string(_coinsAmount) + ", version " +
              FloatText(CURRENT_VERSION));
}

} // namespace game
