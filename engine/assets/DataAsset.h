#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Reflect.h"
#include "engine/core/TypeName.h"

namespace engine {

// A designer-edited record loaded by path: behaviour states, locations, window sets, item
// catalogues. A subclass declares its fields in Reflect; the JSON members are the field names.
class DataAsset {
public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;
    virtual ~DataAsset() = default;

    virtual void Reflect(Reflector&) {}

    const std::string& assetPath() const {
        return _assetPath;
    } // "Data/States/Shoot"; "" if made in code

private:
    friend class Assets;
    std::string _assetPath;
};

// The registered data-asset types, by the name written in "$type".
class DataAssetTypes {
public:
    struct Info {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<DataAsset>()> create;
    };

    static void Add(Info info);
    static const Info* Find(const std::string& name);
    static const Info* Find(std::type_index type);
    // The registered name of a type, or its readable C++ name when it is not registered.
    static std::string NameOf(std::type_index type);

private:
    static std::map<std::string, Info>& ByName();
    static std::map<std::type_index, std::string>& ByType();
};

// Makes `T` loadable as a data asset whose "$type" is `name`.
template <class T> void RegisterDataAsset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>, "a data asset derives from DataAsset");
    RegisterTypeName<T>(name);
    DataAssetTypes::Add({std::move(name), std::type_index(typeid(T)),
                         [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); }});
}

} // namespace engine
