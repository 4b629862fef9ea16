#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/JsonFieldWriter.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The asset root and what has been loaded from it: the single instance of a run.
struct AssetState {
    fs::path root;
    bool rootSet = false;
    std::map<std::string, std::shared_ptr<DataAsset>> dataAssets;
    std::map<std::string, std::shared_ptr<Template>> templates;
    std::map<std::string, std::shared_ptr<const Picture>> pictures; // null: could not be read
    std::vector<std::string> parsing; // templates being parsed, to catch a template nesting itself
    // How the content check reads untyped JSON, by path or folder (registrations, not a cache).
    std::map<std::string, std::function<void(const std::string&)>> untypedChecks;
};

AssetState& State() {
    static AssetState state;
    return state;
}

// Extensions tried, in order, for a path written without one.
const char* const EXTENSIONS[] = {".json", ".txt", ".bytes"};

// The file under the root for an asset path. Paths come from content and the command line, so
// one that is absolute or climbs out with ".." is refused rather than followed.
fs::path UnderRoot(const std::string& path) {
    fs::path relative(path);
    bool escapes = relative.is_absolute() || path.find('\\') != std::string::npos;
    for (const fs::path& part : relative) {
        escapes = escapes || part == "..";
    }
    if (escapes) {
        throw AssetError(path, "", "", "an asset path stays inside the asset folder");
    }
    return Assets::Root() / relative;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The file an asset path names: itself when it exists as written, else with an extension.
std::optional<fs::path> FindFile(const std::string& path) {
    fs::path exact = UnderRoot(path);
    if (IsFile(exact)) {
        return exact;
    }
    for (const char* extension : EXTENSIONS) {
        fs::path candidate = exact;
        candidate += extension;
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string ReadFile(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AssetError(name, "", "", "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of an extension under a folder of the root, as asset paths without the extension,
// sorted.
std::vector<std::string> FilesUnder(const fs::path& folder, const char* extension) {
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == extension) {
            fs::path relative = fs::relative(it->path(), Assets::Root(), error);
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> JsonFilesUnder(const fs::path& folder) {
    return FilesUnder(folder, ".json");
}

// Whether a JSON file without "$type" is a template: it has a tree ("components", "children")
// or nests one ("template"), or carries only object members, such as a bare {"name": "G"}. A data
// asset without "$type" that happens to have a "name" field is not taken for a template.
bool LooksLikeTemplate(const nlohmann::json& j) {
    if (!j.is_object() || j.contains("$type")) {
        return false;
    }
    if (j.contains("components") || j.contains("children") || j.contains("template")) {
        return true;
    }
    static const std::set<std::string> OBJECT_MEMBERS = {
        "name", "tag", "layer", "active", "position", "rotation", "scale", "$comment"};
    for (const auto& [key, value] : j.items()) {
        if (!OBJECT_MEMBERS.contains(key)) {
            return false;
        }
    }
    return j.contains("name");
}

} // namespace

void Assets::SetRoot(const fs::path& root) {
    AssetState& state = State();
    state.root = root;
    state.rootSet = true;
    ClearCache();
}

const fs::path& Assets::Root() {
    AssetState& state = State();
    if (!state.rootSet) {
        state.root = DefaultRoot();
        state.rootSet = true;
    }
    return state.root;
}

// The build puts the executable in bin/ and the content in assets/ beside it.
fs::path Assets::DefaultRoot() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return fs::path("assets");
    }
    return (exe.parent_path().parent_path() / "assets").lexically_normal();
}

void Assets::ClearCache() {
    AssetState& state = State();
    state.dataAssets.clear();
    state.templates.clear();
    state.pictures.clear();
}

bool Assets::Exists(const std::string& path) {
    return FindFile(path).has_value();
}

std::string Assets::ReadText(const std::string& path) {
    std::optional<fs::path> file = FindFile(path);
    if (!file) {
        throw AssetError(path, "", "", "no such asset");
    }
    return ReadFile(*file, path);
}

std::vector<std::uint8_t> Assets::ReadBytes(const std::string& path) {
    std::string bytes = ReadText(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A failed load is kept too, so that its error line comes once.
std::shared_ptr<const Picture> Assets::LoadPicture(const std::string& path) {
    AssetState& state = State();
    if (auto cached = state.pictures.find(path); cached != state.pictures.end()) {
        return cached->second;
    }
    std::shared_ptr<const Picture> picture;
    try {
        // Materials and images name pictures with or without their ".png".
        const std::string file = !Exists(path) && Exists(path + ".png") ? path + ".png" : path;
        std::string error;
        if (std::optional<Picture> decoded = Picture::Decode(ReadBytes(file), error)) {
            picture = std::make_shared<const Picture>(std::move(*decoded));
        } else {
            Log::Error("Picture " + file + " is not a readable image: " + error);
        }
    } catch (const std::exception& e) {
        Log::Error("Picture " + path + " cannot be read: " + e.what());
    }
    state.pictures.emplace(path, picture);
    return picture;
}

nlohmann::json Assets::ReadJson(const std::string& path) {
    const std::string name = path + ".json";
    fs::path file = UnderRoot(name);
    if (!IsFile(file)) {
        throw AssetError(name, "", "", "no such file");
    }
    return JsonText::Parse(ReadFile(file, name), name);
}

std::vector<std::string> Assets::List(const std::string& folder) {
    fs::path dir = UnderRoot(folder);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        throw AssetError(folder, "", "", "no such folder");
    }
    std::set<std::string> names;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->is_regular_file(error)) {
            names.insert(it->path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

std::shared_ptr<DataAsset>
Assets::LoadDataAsset(const std::string& path, std::type_index want,
                      const std::function<std::unique_ptr<DataAsset>()>& makeDefault,
                      const std::function<bool(const DataAsset&)>& isWanted) {
    AssetState& state = State();
    const std::string file = path + ".json";
    if (auto cached = state.dataAssets.find(path); cached != state.dataAssets.end()) {
        const DataAsset& cachedAsset = *cached->second;
        if (!isWanted(cachedAsset)) {
            throw AssetError(file, "", "",
                             "is a " + DataAssetTypes::NameOf(typeid(cachedAsset)) + ", not a " +
                                 DataAssetTypes::NameOf(want));
        }
        return cached->second;
    }
    if (!IsFile(UnderRoot(file))) {
        throw AssetError(file, "", "", "no such data asset");
    }
    nlohmann::json source = ReadJson(path);
    if (!source.is_object()) {
        throw AssetError(file, "", "", "a data asset is a JSON object of its fields");
    }
    std::unique_ptr<DataAsset> made;
    if (auto tag = source.find("$type"); tag != source.end()) {
        const DataAssetTypes::Info* info =
            tag->is_string() ? DataAssetTypes::Find(tag->get<std::string>()) : nullptr;
        if (!info) {
            throw AssetError(file, "", "$type", "unknown data asset type " + tag->dump());
        }
        made = info->create();
    } else if (makeDefault) {
        made = makeDefault();
    }
    if (!made) {
        throw AssetError(file, "", "",
                         "needs a \"$type\" naming a kind of " + DataAssetTypes::NameOf(want));
    }
    const DataAsset& madeAsset = *made; // the same object once the shared pointer holds it
    if (!isWanted(madeAsset)) {
        throw AssetError(file, "", "",
                         "is a " + DataAssetTypes::NameOf(typeid(madeAsset)) + ", not a " +
                             DataAssetTypes::NameOf(want));
    }
    std::shared_ptr<DataAsset> asset(std::move(made));
    asset->_assetPath = path;
    // Cached before its fields are read, so that assets referring to each other load once.
    state.dataAssets[path] = asset;
    try {
        JsonFieldReader reader(source, {file, "", DataAssetTypes::NameOf(typeid(madeAsset))});
        reader.ReadRecord([&asset](Reflector& r) { asset->Reflect(r); });
    } catch (...) {
        state.dataAssets.erase(path);
        throw;
    }
    return asset;
}

std::vector<std::string>
Assets::DataAssetPaths(const std::string& folder,
                       const std::function<bool(const DataAsset&)>& isWanted) {
    fs::path dir = UnderRoot(folder);
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        throw AssetError(folder, "", "", "no such folder");
    }
    std::vector<std::string> wanted;
    for (const std::string& path : JsonFilesUnder(dir)) {
        nlohmann::json source = ReadJson(path);
        auto tag = source.is_object() ? source.find("$type") : source.end();
        if (source.is_object() && tag != source.end() && tag->is_string()) {
            // Assets of a registered type that is not a T are another kind of asset: skipped.
            // An unknown type is kept so that loading reports it.
            const DataAssetTypes::Info* info = DataAssetTypes::Find(tag->get<std::string>());
            if (info && !isWanted(*info->create())) {
                continue;
            }
        } else if (auto cached = State().dataAssets.find(path);
                   cached != State().dataAssets.end() && !isWanted(*cached->second)) {
            continue; // an untyped asset already loaded as another type
        }
        wanted.push_back(path);
    }
    return wanted;
}

std::unique_ptr<DataAsset> Assets::DefaultInstance(const std::string& typeName) {
    const DataAssetTypes::Info* info = DataAssetTypes::Find(typeName);
    return info ? info->create() : nullptr;
}

// Copies through the written form: every designer field, nested record and list is rebuilt,
// so the copy shares nothing mutable; run-time fields start at their defaults.
std::unique_ptr<DataAsset>
Assets::CopyDataAsset(const DataAsset& asset,
                      const std::function<std::unique_ptr<DataAsset>()>& makeDefault) {
    std::unique_ptr<DataAsset> copy;
    if (const DataAssetTypes::Info* info = DataAssetTypes::Find(typeid(asset))) {
        copy = info->create();
    } else if (makeDefault) {
        copy = makeDefault();
    }
    if (!copy || !SameType(*copy, asset)) {
        throw std::logic_error("cannot copy a " + TypeNameOf(typeid(asset)) +
                               ": register it with RegisterDataAsset");
    }
    // Writing only reads the fields; Reflect is one function for both directions.
    DataAsset& source = const_cast<DataAsset&>(asset);
    nlohmann::json fields =
        JsonFieldWriter::WriteRecord([&source](Reflector& r) { source.Reflect(r); });
    JsonFieldReader reader(
        fields, {asset.assetPath() + " (copy)", "", DataAssetTypes::NameOf(typeid(asset))});
    reader.ReadRecord([&copy](Reflector& r) { copy->Reflect(r); });
    copy->_assetPath = asset.assetPath();
    return copy;
}

std::shared_ptr<Template> Assets::LoadTemplate(const std::string& path) {
    AssetState& state = State();
    if (auto cached = state.templates.find(path); cached != state.templates.end()) {
        return cached->second;
    }
    if (!IsFile(UnderRoot(path + ".json"))) {
        throw AssetError(path + ".json", "", "", "no such template");
    }
    nlohmann::json source = ReadJson(path);
    state.parsing.push_back(path);
    std::shared_ptr<Template> parsed;
    try {
        if (!source.is_object()) {
            throw AssetError(path + ".json", "", "",
                             "a template is a JSON object describing its root");
        }
        parsed = Template::Parse(
            path, source,
            [](const std::string& nested, const std::string& file,
               const std::string& objectPath) -> std::shared_ptr<const Template> {
                const auto& parsing = State().parsing;
                if (std::find(parsing.begin(), parsing.end(), nested) != parsing.end()) {
                    throw AssetError(file, objectPath, "template",
                                     "\"" + nested + "\" contains itself");
                }
                // Each nesting parses the nested file inside this one's parse.
                if (parsing.size() >= static_cast<std::size_t>(JsonText::MAX_DEPTH)) {
                    throw AssetError(file, objectPath, "template",
                                     "templates nested deeper than " +
                                         std::to_string(JsonText::MAX_DEPTH) + " levels");
                }
                if (!IsFile(UnderRoot(nested + ".json"))) {
                    throw AssetError(file, objectPath, "template",
                                     "no template \"" + nested + "\"");
                }
                return LoadTemplate(nested);
            });
    } catch (...) {
        state.parsing.pop_back();
        throw;
    }
    state.parsing.pop_back();
    state.templates[path] = parsed;
    return parsed;
}

GameObject* Assets::InstantiateIn(const Template& source, GameObject* parent,
                                  const glm::vec3* position, const glm::quat* rotation) {
    World* world = parent ? &parent->world() : World::Current();
    if (!world) {
        throw std::logic_error("instantiating \"" + source.path() + "\" needs a current world");
    }
    return source.Instantiate(*world, parent, position, rotation);
}

GameObject* Assets::Instantiate(const std::string& path, GameObject* parent) {
    return InstantiateIn(*LoadTemplate(path), parent, nullptr, nullptr);
}

GameObject* Assets::Instantiate(const std::string& path, GameObject* parent,
                                const glm::vec3& position, const glm::quat& rotation) {
    return InstantiateIn(*LoadTemplate(path), parent, &position, &rotation);
}

GameObject* Assets::Instantiate(const Template& source, GameObject* parent) {
    return InstantiateIn(source, parent, nullptr, nullptr);
}

GameObject* Assets::Instantiate(const Template& source, GameObject* parent,
                                const glm::vec3& position, const glm::quat& rotation) {
    return InstantiateIn(source, parent, &position, &rotation);
}

void Assets::CheckTemplate(const std::string& path) {
    std::shared_ptr<Template> parsed = LoadTemplate(path);
    // The scratch world becomes the current one while it lives; the run's world is restored
    // afterwards, also when the check fails.
    struct RestoreCurrent {
        World* previous = World::Current();
        ~RestoreCurrent() {
            if (previous) {
                previous->MakeCurrent();
            }
        }
    } restore;
    World scratch;
    parsed->Instantiate(scratch, nullptr, nullptr, nullptr, false);
}

void Assets::AddUntypedCheck(const std::string& pathOrFolder,
                             std::function<void(const std::string& path)> check) {
    State().untypedChecks[pathOrFolder] = std::move(check);
}

// The registered check for an untyped file: its own path's, else its deepest folder's.
static const std::function<void(const std::string&)>* FindUntypedCheck(const std::string& path) {
    const auto& checks = State().untypedChecks;
    for (std::string prefix = path;;) {
        if (auto it = checks.find(prefix); it != checks.end()) {
            return &it->second;
        }
        std::size_t slash = prefix.rfind('/');
        if (slash == std::string::npos) {
            return nullptr;
        }
        prefix.erase(slash);
    }
}

void Assets::Check(const std::string& path) {
    nlohmann::json source = ReadJson(path);
    const std::function<void(const std::string&)>* untyped = nullptr;
    if (source.is_object() && source.contains("$type")) {
        LoadDataAsset(path, typeid(DataAsset), nullptr, [](const DataAsset&) { return true; });
    } else if ((untyped = FindUntypedCheck(path))) {
        (*untyped)(path);
    } else if (LooksLikeTemplate(source)) {
        CheckTemplate(path);
    }
}

std::vector<AssetError> Assets::CheckAll() {
    std::vector<AssetError> faults;
    for (const std::string& path : JsonFilesUnder(Root())) {
        try {
            Check(path);
        } catch (const AssetError& fault) {
            faults.push_back(fault);
        } catch (const std::exception& fault) {
            faults.emplace_back(path + ".json", "", "", fault.what());
        }
    }
    // Pictures are decoded as the game would, so that one too large or unreadable is found here
    // rather than drawn white.
    for (const std::string& path : FilesUnder(Root(), ".png")) {
        const std::string file = path + ".png";
        std::string error;
        try {
            if (!Picture::Decode(ReadBytes(file), error)) {
                faults.emplace_back(file, "", "", error);
            }
        } catch (const AssetError& fault) {
            faults.push_back(fault);
        }
    }
    return faults;
}

nlohmann::json Assets::DumpFields(Component& component) {
    return JsonFieldWriter::WriteRecord([&component](Reflector& r) { component.Reflect(r); });
}

namespace detail {

std::shared_ptr<DataAsset>
LoadDataAssetForRef(const std::string& path, std::type_index want,
                    const std::function<std::unique_ptr<DataAsset>()>& makeDefault,
                    const std::function<bool(const DataAsset&)>& isWanted, std::string& error) {
    if (!Assets::Exists(path + ".json")) {
        error = "no data asset \"" + path + "\"";
        return nullptr;
    }
    // A reference to an asset of another type is the referring field's fault.
    std::shared_ptr<DataAsset> asset = Assets::LoadDataAsset(path, typeid(DataAsset), makeDefault,
                                                             [](const DataAsset&) { return true; });
    const DataAsset& loaded = *asset;
    if (!isWanted(loaded)) {
        error = "\"" + path + "\" is a " + DataAssetTypes::NameOf(typeid(loaded)) + ", not a " +
                DataAssetTypes::NameOf(want);
        return nullptr;
    }
    return asset;
}

std::shared_ptr<Template> LoadTemplateForRef(const std::string& path, std::string& error) {
    if (!Assets::Exists(path + ".json")) {
        error = "no template \"" + path + "\"";
        return nullptr;
    }
    return Assets::LoadTemplate(path);
}

} // namespace detail

} // namespace engine
