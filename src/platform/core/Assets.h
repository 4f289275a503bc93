#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/Object.h"

namespace platform {

// Something loaded from a file and shared: a sound clip, a texture, a mixer snapshot...
class Asset : public Object {
public:
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

// Loads assets by kind and path, once each. Modules register a loader per kind
// (T::kAssetKind); paths are relative to the asset search paths. A path "file#part" names a
// part of a file: the loader receives the resolved file followed by "#part".
class Assets {
public:
    // Returns the asset, or nullptr with `error` set.
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::string& file, std::string& error)>;

    // Files ending in one of `prefetchExtensions` (".png") may be loaded ahead on a worker
    // thread (LoadAheadJob): such a loader must only read its file and build the asset.
    static void RegisterLoader(std::string_view kind, Loader loader,
                               std::vector<std::string> prefetchExtensions = {});
    static bool HasLoader(std::string_view kind);
    static std::shared_ptr<Asset> Load(std::string_view kind, const std::string& path,
                                       std::string& error);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
        return std::dynamic_pointer_cast<T>(Load(T::kAssetKind, path, error));
    }

    // A job that loads `path` on whatever thread runs it, for the next Load of it to take
    // (errors included; a Load that comes first waits for the job). Empty when no loader reads
    // files of its extension ahead, or when it is loading ahead already. Any thread may ask
    // once the loaders are registered; every job returned must be run.
    static std::function<void()> LoadAheadJob(const std::string& path);
    // Forgets what was loaded ahead and never taken (after every job has run).
    static void DropLoadedAhead();

    // The first existing file for `path` among the search paths ("" when none).
    // Absolute paths are taken as they are.
    static std::string Resolve(const std::string& path);
    // Search paths, first match wins: the source assets, then the generated ones.
    static void AddSearchPath(std::string directory);
    static const std::vector<std::string>& searchPaths();
    // Forgets the loaded assets (tests).
    static void ClearCache();
};

// An asset field is written as its path.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string_view Name() { return T::kAssetKind; }
    static bool Read(std::shared_ptr<T>& value, const DataNode& node, LoadContext& context) {
        value.reset();
        if (node.IsNull()) return true;
        std::shared_ptr<Asset> loaded = context.LoadAsset(T::kAssetKind, node);
        if (!loaded) return false;
        value = std::dynamic_pointer_cast<T>(loaded);
        if (!value) {
            context.Error(node.mark(),
                          "\"" + node.scalar() + "\" is not a " + std::string(T::kAssetKind));
            return false;
        }
        return true;
    }
};

}  // namespace platform
