/*
 * Builds in memory the two sets of encoded records that benchmarks read. One mixes many record
 * types filled with pseudo-random values; the other holds 100 000 small records of a single type
 * under hashed ids. Records are made as objects, encoded to bytes and handed to a BundleBuilder,
 * whose Build gives the finished bundle. The generator starts from a fixed seed, so runs of the
 * same build get the same data. Each set is made on first request and then kept.
 */
#include "bench/config/BundleRecords.h"

#include "game/config/bundle/Configs.h"
#include "game/config/records/AutogenBundle.h"
#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/FieldVisitor.h"
#include "game/config/records/RecordList.h"

#include <random>
#include <string>
#include <unordered_set>

namespace configbench {

namespace {

// Gives every field of a record a value drawn from the generator; lists get 0 to 12 elements.
class RandomFiller final : public game::FieldVisitor {
public:
    // The generator is shared by reference: a filler holding its own copy would give each record
    // of a type the same values.
    explicit RandomFiller(std::mt19937& rng) : _rng(rng) {}

    void VisitInt32(std::string_view, std::int32_t& v) override {
        // The shift of 0 to 30 bits spreads the values over small and large magnitudes and keeps
        // the sign; a shift of 30 leaves only -2 to 1.
        v = std::int32_t(_rng()) >> (_rng() % 31);
    }
    void VisitUInt32(std::string_view, std::uint32_t& v) override { v = _rng() >> (_rng() % 32); }
    void VisitFloat(std::string_view, float& v) override {
        v = std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(_rng);
    }
    void VisitBool(std::string_view, bool& v) override { v = (_rng() & 1) != 0; }
    void VisitString(std::string_view, std::string& v) override { v = Text(); }
    void VisitRecord(std::string_view, game::SchemaRecord& record) override {
        record.VisitFields(*this);
    }
    void VisitInt32List(std::string_view, std::vector<std::int32_t>& list) override {
        for (std::size_t i = Count(); i > 0; --i) {
            list.push_back(std::int32_t(_rng() % 100000));
        }
    }
    void VisitFloatList(std::string_view, std::vector<float>& list) override {
        for (std::size_t i = Count(); i > 0; --i) {
            list.push_back(std::uniform_real_distribution<float>(0.0f, 1.0f)(_rng));
        }
    }
    void VisitStringList(std::string_view, std::vector<std::string>& list) override {
        for (std::size_t i = Count(); i > 0; --i) {
            list.push_back(Text());
        }
    }
    void VisitRecordList(std::string_view, game::RecordList& list) override {
        // Half of Count(), rounded down, gives 0 to 6 nested records: a count of 5 makes 2.
        for (std::size_t i = Count() / 2; i > 0; --i) {
            list.Append().VisitFields(*this);
        }
    }

private:
    std::size_t Count() { return _rng() % 13; }
    std::string Text() {
        static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/_ ";
        // 3 to 20 characters.
        std::string text(3 + _rng() % 18, ' ');
        for (char& c : text) {
            // The -1 leaves out the terminating NUL, which would otherwise turn up inside texts.
            c = LETTERS[_rng() % (sizeof LETTERS - 1)];
        }
        return text;
    }

    std::mt19937& _rng;
};

// Takes the record types in turn, and needs at least one derived from ConfBase, as the index is a
// remainder by their number. The vectors of the result run in parallel: entry i of classIds,
// lz4Blocks and records belongs to the same record.
VariedBundle MakeVaried() {
    std::vector<const game::RecordType*> standalone;
    for (const game::RecordType* type : game::AutogenBundle::types()) {
        if (type->IsA(game::ConfBase::StaticType())) {
            standalone.push_back(type);
        }
    }
    std::mt19937 rng(20261223);
    VariedBundle bundle;
    game::BundleBuilder mixed;
    game::BundleBuilder lz4;
    for (std::uint32_t i = 0; i < 10000; ++i) {
        const game::RecordType& type = *standalone[i % standalone.size()];
        std::unique_ptr<game::SchemaRecord> record = type.create();
        RandomFiller filler(rng);
        record->VisitFields(filler);
        // The cast holds because only types derived from ConfBase were kept above.
        auto& base = static_cast<game::ConfBase&>(*record);
        // Set after the filling, which would overwrite them, and before the encoding, so that the
        // bytes carry them: i = 0 gives "@record_0" with id 1.
        base.strid = "@record_" + std::to_string(i);
        base.id = i + 1; // 10 000 hashed ids could meet; the container does not mind the scheme
        std::vector<std::uint8_t> bytes = game::BundleBuilder::EncodeRecord(*record);
        const game::ConfFormat format =
            i % 2 == 0 ? game::ConfFormat::FMT_BIN : game::ConfFormat::FMT_LZ4;
        mixed.AddRecord(base.id, base.strid, type.classId, bytes, format);
        lz4.AddRecord(base.id, base.strid, type.classId, bytes, game::ConfFormat::FMT_LZ4);
        bundle.classIds.push_back(type.classId);
        // Left empty for the even records, which are stored as FMT_BIN, so that the indexes still
        // match.
        bundle.lz4Blocks.push_back(format == game::ConfFormat::FMT_LZ4
                                       ? game::BundleBuilder::CompressLz4(bytes)
                                       : std::vector<std::uint8_t>{});
        // Moved only here, since both builders and the compression above read the bytes.
        bundle.records.push_back(std::move(bytes));
    }
    bundle.mixed = mixed.Build();
    bundle.lz4 = lz4.Build();
    return bundle;
}

std::vector<std::uint8_t> MakeHundredThousand() {
    // Ids and strids as the game's records have them: the CRC-32 hashes of the string ids
    // (Configs::ID, 28 bits, and Configs::StrIdHash), which spread over their whole range. Among
    // 100 000 of them a few ids meet; a name whose id or strid is taken is passed over, as a
    // designer would rename the record.
    game::BundleBuilder builder;
    game::ConfControlType record;
    std::unordered_set<std::uint32_t> ids;
    std::unordered_set<std::uint32_t> strids;
    // Counts the accepted ids, not the names tried, so n runs past 99 999 when names are passed
    // over.
    for (std::uint32_t n = 0; ids.size() < 100000; ++n) {
        const std::string strid = "@control_" + std::to_string(n);
        const std::uint32_t id = game::Configs::ID(strid);
        const std::uint32_t hash = game::Configs::StrIdHash(strid);
        // A hash of zero is passed over as well as a taken one.
        if (id == 0 || hash == 0 || ids.contains(id) || strids.contains(hash)) {
            continue;
        }
        ids.insert(id);
        strids.insert(hash);
        record.strid = strid;
        record.id = id;
        record.type = n % 3;
        game::BundleBuilder::Entry entry;
        entry.id = id;
        entry.strid = hash;
        entry.classId = game::ConfControlType::StaticType().classId;
        entry.bytes = game::BundleBuilder::EncodeRecord(record);
        builder.AddRaw(std::move(entry));
    }
    return builder.Build();
}

} // namespace

// The first call does the whole build, so it belongs outside a timed section; the reference stays
// valid until the program ends.
const VariedBundle& Varied() {
    static const VariedBundle bundle = MakeVaried();
    return bundle;
}

const std::vector<std::uint8_t>& HundredThousand() {
    static const std::vector<std::uint8_t> bundle = MakeHundredThousand();
    return bundle;
}

} // namespace configbench
