#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Picture.h"
#include "engine/assets/Template.h"

namespace engine {

class Component;
class GameObject;
class World;

// The game's assets: files under the asset root addressed by path without extension
// ("Levels/Level12" is Levels/Level12.json), typed and cached data assets, and templates
// instantiated into the current world. The asset root and the caches are the single instance of
// a run; a test points the root at its own content.
class Assets {
public:
    // The asset root: the build's assets/ beside bin/, or --assets DIR. Changing it empties the
    // caches.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    static std::filesystem::path DefaultRoot(); // <folder of the executable>/../assets

    // Raw files. A path names a file as it is ("ext_config/configs/packed_bundle") or, without
    // its extension, a .json, .txt or .bytes file.
    static bool Exists(const std::string& path);
    static std::string ReadText(const std::string& path);
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    static nlohmann::json
    ReadJson(const std::string& path); // Levels/Level12 -> Levels/Level12.json
    // The files directly in a folder, by name without extension, sorted.
    static std::vector<std::string> List(const std::string& folder);

    // The data asset at a path as a `T` (cached): a JSON object whose members are the fields,
    // with an optional "$type" naming a registered type derived from T.
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(
            LoadDataAsset(path, typeid(T), &detail::MakeDefault<T>, IsA<T>));
    }
    // Every data asset of type T under a folder and its subfolders, by path. Assets whose
    // "$type" is not a T are skipped; an asset without "$type" is loaded as a T unless it has
    // been loaded as another type already.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> all;
        for (const std::string& path : DataAssetPaths(folder, IsA<T>)) {
            all.push_back(Load<T>(path));
        }
        return all;
    }
    // A new instance of the same type with the same designer fields, sharing nothing mutable
    // with the original.
    template <class T> static std::unique_ptr<T> Copy(const T& asset) {
        return std::unique_ptr<T>(
            static_cast<T*>(CopyDataAsset(asset, &detail::MakeDefault<T>).release()));
    }
    // An instance of T with every field at its default value.
    template <class T> static std::unique_ptr<T> DefaultInstance() {
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>);
        return std::make_unique<T>();
    }
    // An instance of the registered data-asset type with that name; null when there is none.
    static std::unique_ptr<DataAsset> DefaultInstance(const std::string& typeName);

    // The picture asset at a path, named with or without its ".png", decoded once and cached.
    // Null when it is missing, not a readable image or too large (Picture::MAX_SIDE), with one
    // error line that names it and says why (the renderer then draws white, and the interface
    // lets all of it take the pointer).
    static std::shared_ptr<const Picture> LoadPicture(const std::string& path);

    // The template at a path, parsed once and cached.
    static std::shared_ptr<Template> LoadTemplate(const std::string& path);
    // Builds a template's tree in the current world (or the parent's world) and wakes it; see
    // Template::Instantiate. The first form keeps the template's own pose under the parent.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, GameObject* parent,
                                   const glm::vec3& position, const glm::quat& rotation);
    static GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
    static GameObject* Instantiate(const Template& source, GameObject* parent,
                                   const glm::vec3& position, const glm::quat& rotation);

    // Content checks: a template is parsed and built in a scratch world without running any
    // hook, so that every component, field and reference is verified.
    static void CheckTemplate(const std::string& path);
    // Checks the JSON file at a path as CheckAll does: a data asset with a "$type" is loaded, a
    // file with an untyped check (AddUntypedCheck) is checked by it, a template is built without
    // hooks, and anything else is left alone. Throws AssetError for a fault.
    static void Check(const std::string& path);
    // Checks every template, every data asset with a "$type" and every picture (.png) under the
    // root; gives the faults found (empty when the content is sound).
    static std::vector<AssetError> CheckAll();
    // Tells CheckAll how to check the JSON files without "$type" at a path or under a folder
    // ("Data/LevelSettings", "Data/Locations"): the check loads one path and throws AssetError
    // for a fault. The deepest matching registration wins; it survives SetRoot.
    static void AddUntypedCheck(const std::string& pathOrFolder,
                                std::function<void(const std::string& path)> check);
    // The same, checking each file as a data asset of type T.
    template <class T> static void CheckUntypedAs(const std::string& pathOrFolder) {
        AddUntypedCheck(pathOrFolder, [](const std::string& path) { Load<T>(path); });
    }

    // The designer fields of a live component, as JSON (the dump of a scene uses it).
    static nlohmann::json DumpFields(Component& component);

    static void ClearCache();

private:
    template <class T> static bool IsA(const DataAsset& asset) {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }

    friend std::shared_ptr<DataAsset>
    detail::LoadDataAssetForRef(const std::string&, std::type_index,
                                const std::function<std::unique_ptr<DataAsset>()>&,
                                const std::function<bool(const DataAsset&)>&, std::string&);

    static std::shared_ptr<DataAsset>
    LoadDataAsset(const std::string& path, std::type_index want,
                  const std::function<std::unique_ptr<DataAsset>()>& makeDefault,
                  const std::function<bool(const DataAsset&)>& isWanted);
    static std::vector<std::string>
    DataAssetPaths(const std::string& folder,
                   const std::function<bool(const DataAsset&)>& isWanted);
    static std::unique_ptr<DataAsset>
    CopyDataAsset(const DataAsset& asset,
                  const std::function<std::unique_ptr<DataAsset>()>& makeDefault);
    static GameObject* InstantiateIn(const Template& source, GameObject* parent,
                                     const glm::vec3* position, const glm::quat* rotation);
};

} // namespace engine
