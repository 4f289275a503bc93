#include "platform/core/Assets.h"

#include <filesystem>
#include <map>

namespace platform {
namespace {

struct AssetState {
    std::map<std::string, Assets::Loader, std::less<>> loaders;
    std::map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::string> searchPaths{TB_ASSET_DIR, TB_GENERATED_ASSET_DIR};
};

AssetState& State() {
    static AssetState state;
    return state;
}

}  // namespace

void Assets::RegisterLoader(std::string_view kind, Loader loader) {
    State().loaders[std::string(kind)] = std::move(loader);
}

bool Assets::HasLoader(std::string_view kind) {
    return State().loaders.find(kind) != State().loaders.end();
}

std::shared_ptr<Asset> Assets::Load(std::string_view kind, const std::string& path,
                                    std::string& error) {
    AssetState& state = State();
    const std::string key = std::string(kind) + "|" + path;
    if (auto cached = state.cache.find(key); cached != state.cache.end()) return cached->second;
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
    const std::string target = part == std::string::npos ? file : file + path.substr(part);
    std::shared_ptr<Asset> asset = loader->second(target, error);
    if (!asset) return nullptr;
    asset->SetPath(path);
    state.cache[key] = asset;
    return asset;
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
    State().searchPaths.insert(State().searchPaths.begin(), std::move(directory));
}

const std::vector<std::string>& Assets::searchPaths() {
    return State().searchPaths;
}

void Assets::ClearCache() {
    State().cache.clear();
}

}  // namespace platform
