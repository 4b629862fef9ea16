#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/assets/DataAsset.h"

namespace engine {

class Template;

// Loaders of the asset kinds that other layers own (materials, meshes, sprites, sounds), by the
// C++ type a reference names. Templates and data assets are built in.
class AssetLoaders {
public:
    // Loads the asset at a path, or gives null when there is none; throws AssetError when the
    // asset exists but is broken.
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    // Registers the loader of `T` with the word used in error messages ("material").
    template <class T>
    static void Register(std::string kindName,
                         std::function<std::shared_ptr<T>(const std::string&)> load) {
        Add(std::type_index(typeid(T)), std::move(kindName),
            [load = std::move(load)](const std::string& path) -> std::shared_ptr<void> {
                return load(path);
            });
    }

    // The asset at a path as a T; null with `error` set when it is missing or of another type.
    template <class T> static std::shared_ptr<T> Load(const std::string& path, std::string& error);

    template <class T> static std::string KindName() {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            return "data asset";
        } else if constexpr (std::is_same_v<T, Template>) {
            return "template";
        } else {
            return KindName(std::type_index(typeid(T)));
        }
    }

private:
    static void Add(std::type_index type, std::string kindName, Loader load);
    static const Loader* Find(std::type_index type);
    static std::string KindName(std::type_index type);
};

namespace detail {
// The typed loads behind asset references (Assets.cpp): null, with the reason in `error`, when
// the file is missing or holds another type.
std::shared_ptr<DataAsset>
LoadDataAssetForRef(const std::string& path, std::type_index want,
                    const std::function<std::unique_ptr<DataAsset>()>& makeDefault,
                    const std::function<bool(const DataAsset&)>& isWanted, std::string& error);
std::shared_ptr<Template> LoadTemplateForRef(const std::string& path, std::string& error);

// A default instance of T when T can be made on its own, else null (abstract bases).
template <class T> std::unique_ptr<DataAsset> MakeDefault() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        return std::make_unique<T>();
    } else {
        return nullptr;
    }
}
} // namespace detail

template <class T>
std::shared_ptr<T> AssetLoaders::Load(const std::string& path, std::string& error) {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        return std::dynamic_pointer_cast<T>(detail::LoadDataAssetForRef(
            path, std::type_index(typeid(T)), &detail::MakeDefault<T>,
            [](const DataAsset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; },
            error));
    } else if constexpr (std::is_same_v<T, Template>) {
        return detail::LoadTemplateForRef(path, error);
    } else {
        const Loader* load = Find(std::type_index(typeid(T)));
        if (!load) {
            error = "no loader of " + KindName<T>() + " assets is registered";
            return nullptr;
        }
        auto asset = std::static_pointer_cast<T>((*load)(path));
        if (!asset) {
            error = "no " + KindName<T>() + " \"" + path + "\"";
        }
        return asset;
    }
}

// The type-free side of an asset reference, which the field visitor reads and writes.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;

    const std::string& path() const { return _path; } // "" for none
    // Points the reference at another asset; it is loaded by Resolve.
    void SetPath(std::string path) {
        _path = std::move(path);
        Release();
    }
    // Loads the asset named by the path (nothing for an empty path). Gives "" when done, else
    // why the path names no asset of the wanted kind; a broken asset throws AssetError.
    virtual std::string Resolve() = 0;
    virtual std::string kindName() const = 0; // "template", "data asset", "material", ...

protected:
    virtual void Release() = 0;

    std::string _path;
};

// A designer field naming another asset by path: a template, a data asset, a material, a mesh,
// a sprite or a sound. Loaders cache, so references to one path share one asset.
template <class T> class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) { _path = std::move(path); }

    T* get() const { return _asset.get(); }
    const std::shared_ptr<T>& shared() const { return _asset; }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }

    std::string Resolve() override {
        std::string error;
        _asset = _path.empty() ? nullptr : AssetLoaders::Load<T>(_path, error);
        return error;
    }
    std::string kindName() const override { return AssetLoaders::KindName<T>(); }

private:
    void Release() override { _asset.reset(); }

    std::shared_ptr<T> _asset;
};

} // namespace engine
