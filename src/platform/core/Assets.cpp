/*
 * Turns a kind and a path into one shared asset, cached under "kind|path". Load tries the cache,
 * then a result loaded ahead, and only then resolves the file and calls the loader itself.
 * LoadAheadJob leaves a future in the ahead map and returns the job that fills it, on whichever
 * thread runs it. Loaders and search paths are read without a lock, so they must be in place
 * before other threads ask for jobs, and the unlocked cache keeps Load to one thread at a time.
 */
#include "platform/core/Assets.h"

#include <filesystem>
#include <future>
#include <map>
#include <mutex>

namespace platform {
namespace {

// The outcome of one job. A null asset means failure, with the reason in error, so a failed load
// travels through the future as an ordinary value.
struct LoadedAhead {
    std::shared_ptr<Asset> asset;
    std::string error;
};
using AheadResult = std::shared_future<LoadedAhead>;

struct AssetState {
    std::map<std::string, Assets::Loader, std::less<>> loaders;
    // Holds a share of each asset, which keeps it alive until ClearCache. Failed loads are not
    // stored.
    std::map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::string> searchPaths{TB_ASSET_DIR, TB_GENERATED_ASSET_DIR};
    // Extension -> kind of the loaders that read ahead.
    std::map<std::string, std::string, std::less<>> prefetchKinds;
    // Loaded ahead, by cache key; the mutex guards only this map.
    std::mutex aheadMutex;
    std::map<std::string, AheadResult> ahead;
};

AssetState& State() {
    static AssetState state;
    return state;
}

}  // namespace

void Assets::RegisterLoader(std::string_view kind, Loader loader,
                            std::vector<std::string> prefetchExtensions) {
    State().loaders[std::string(kind)] = std::move(loader);
    for (std::string& extension : prefetchExtensions) {
        State().prefetchKinds[std::move(extension)] = std::string(kind);
    }
}

bool Assets::HasLoader(std::string_view kind) {
    return State().loaders.find(kind) != State().loaders.end();
}

std::shared_ptr<Asset> Assets::Load(std::string_view kind, const std::string& path,
                                    std::string& error) {
    AssetState& state = State();
    const std::string key = std::string(kind) + "|" + path;
    if (auto cached = state.cache.find(key); cached != state.cache.end()) return cached->second;
    AheadResult ahead;
    {
        std::lock_guard lock(state.aheadMutex);
        if (auto found = state.ahead.find(key); found != state.ahead.end()) {
            // The future is taken out under the lock but waited on after it is released, so a slow
            // job does not block threads asking for other jobs.
            ahead = std::move(found->second);
            state.ahead.erase(found);
        }
    }
    if (ahead.valid()) {
        // Still loading on a worker: waiting costs less than loading it again here.
        const LoadedAhead& done = ahead.get();
        // The failed entry has already left the map, so a later Load of the same path tries again.
        if (!done.asset) {
            error = done.error;
            return nullptr;
        }
        // The job only runs the loader, so the path as the caller wrote it is set here.
        done.asset->SetPath(path);
        state.cache[key] = done.asset;
        return done.asset;
    }
    auto loader = state.loaders.find(kind);
    if (loader == state.loaders.end()) {
        error = "no loader for assets of kind " + std::string(kind);
        return nullptr;
    }
    // "file#part" names one part of a file (a mixer snapshot): the file is resolved and the
    // loader gets "<resolved file>#part".
    const std::size_t part = path.find('#');
    const std::string file = Resolve(path.substr(0, part));
    if (file.empty()) {
        error = "asset file \"" + path.substr(0, part) + "\" not found";
        return nullptr;
    }
    // If "ui/mix.dat#quiet" resolves to "/data/ui/mix.dat", the loader gets
    // "/data/ui/mix.dat#quiet".
    const std::string target = part == std::string::npos ? file : file + path.substr(part);
    std::shared_ptr<Asset> asset = loader->second(target, error);
    if (!asset) return nullptr;
    asset->SetPath(path);
    state.cache[key] = asset;
    return asset;
}

std::function<void()> Assets::LoadAheadJob(const std::string& path) {
    AssetState& state = State();
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('#') != std::string::npos) return {};
    // The extension keeps its dot: "a/b.png" is looked up as ".png".
    const auto kind = state.prefetchKinds.find(std::string_view(path).substr(dot));
    if (kind == state.prefetchKinds.end()) return {};
    const auto loader = state.loaders.find(kind->second);
    if (loader == state.loaders.end()) return {};
    const std::string file = Resolve(path);
    if (file.empty()) return {};
    auto promise = std::make_shared<std::promise<LoadedAhead>>();
    {
        std::lock_guard lock(state.aheadMutex);
        // Claims the same key that Load looks up, so only one caller gets a job. This comes after
        // the other checks because an entry without a job would leave Load waiting on it. The
        // future is stored under the same lock, before Load can find the slot.
        auto [slot, added] = state.ahead.try_emplace(kind->second + "|" + path);
        if (!added) return {};
        slot->second = promise->get_future().share();
    }
    // std::function needs a copyable callable and a promise can only be moved, hence the
    // shared_ptr. Loader and file are copied in, so the job touches none of the shared maps.
    return [promise, load = loader->second, file] {
        LoadedAhead done;
        done.asset = load(file, done.error);
        promise->set_value(std::move(done));
    };
}

void Assets::DropLoadedAhead() {
    std::lock_guard lock(State().aheadMutex);
    State().ahead.clear();
}

std::string Assets::Resolve(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::path(path).is_absolute()) return fs::exists(path, ec) ? path : std::string();
    for (const std::string& directory : State().searchPaths) {
        const fs::path candidate = fs::path(directory) / path;
        if (fs::exists(candidate, ec)) return candidate.string();
    }
    return {};
}

void Assets::AddSearchPath(std::string directory) {
    // Goes to the front, so the path added last is searched first.
    State().searchPaths.insert(State().searchPaths.begin(), std::move(directory));
}

const std::vector<std::string>& Assets::searchPaths() {
    return State().searchPaths;
}

void Assets::ClearCache() {
    // Assets held elsewhere live on, but the next Load of their path builds a separate object.
    State().cache.clear();
}

}  // namespace platform
