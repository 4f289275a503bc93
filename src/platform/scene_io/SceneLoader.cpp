/*
 * Builds scene objects from YAML text. The text becomes a DataNode tree, FileBuild turns that tree
 * into template objects, and object references are resolved once the whole file is built. Only a
 * load without errors moves its roots into the scene; otherwise what the file built is destroyed
 * and all errors are returned together. A Session carries the error list and the template
 * bookkeeping through nested files. Worker threads may read and parse files ahead, and the loader
 * takes such a parse only when its text equals what it has just read itself.
 */
#include "platform/scene_io/SceneLoader.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using FileName = std::shared_ptr<const std::string>;

// The file name is shared, not copied, so the marks of a large tree all point to one string.
DataMark MarkOf(const YAML::Mark& mark, const FileName& file) {
    DataMark result;
    result.file = file;
    // yaml-cpp counts from 0 (and marks "nowhere" with -1).
    result.line = std::max(mark.line, 0) + 1;
    result.column = std::max(mark.column, 0) + 1;
    return result;
}

// Completes the "found ..." part of error messages: a scalar is quoted with its text, anything
// else is named by its kind.
std::string Found(const DataNode& node) {
    return node.IsScalar() ? "\"" + node.scalar() + "\"" : node.KindName();
}

// Limits on what one file may hold; far above the table's needs, low enough that a hostile
// or broken file fails at once instead of filling memory.
constexpr std::size_t kMaxFileBytes = 16u << 20;
// The document's root is depth 0, so a value at depth 128 is accepted and one at 129 stops the
// conversion. This bounds the recursion of Convert and of the later walks over the finished tree.
constexpr int kMaxDepth = 128;
constexpr std::size_t kMaxValues = 2'000'000;

// Turns a yaml-cpp tree into DataNodes, reporting keys that are not plain names or that are
// written twice (yaml-cpp keeps both silently). An alias is copied where it is used, so the
// values are counted as copied: a few hundred bytes of nested aliases cannot expand without
// bound.
class Converter {
public:
    // Use one converter per document: the value count and the stop flag are never reset. The error
    // list is held by reference and must outlive the converter.
    Converter(FileName file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}

    // Recurses through the tree depth first. Ordinary mistakes are recorded and the rest is still
    // converted, so one pass lists them all; only the two limits end it early.
    DataNode Convert(const YAML::Node& node, int depth = 0) {
        const DataMark mark = MarkOf(node.Mark(), file_);
        // Once a limit is hit, calls still to come return an empty node without counting or
        // reporting, so a document yields one limit error at most.
        if (stopped_) return DataNode();
        if (depth > kMaxDepth) {
            Stop(mark, "values nest deeper than the loader's limit of " +
                           std::to_string(kMaxDepth) + " levels");
            return DataNode();
        }
        // Lists, maps, scalars and nulls count as one value each; map keys do not pass through
        // here and are not counted. An alias is counted again at each use.
        if (++values_ > kMaxValues) {
            Stop(mark,
                 "the file holds (with its aliases expanded) more than the loader's limit "
                 "of " +
                     std::to_string(kMaxValues) + " values");
            return DataNode();
        }
        switch (node.Type()) {
            case YAML::NodeType::Scalar:
                return DataNode::Scalar(node.Scalar(), mark);
            case YAML::NodeType::Sequence: {
                DataNode list;
                list.SetMark(mark);
                list.MakeSequence();
                for (const YAML::Node& item : node) {
                    list.Append(Convert(item, depth + 1));
                    // Leaves the partly filled list as it is. The recorded error already makes the
                    // load fail, so nobody builds on the missing items.
                    if (stopped_) break;
                }
                return list;
            }
            case YAML::NodeType::Map: {
                DataNode map;
                map.SetMark(mark);
                map.MakeMap();
                for (const auto& entry : node) {
                    const DataMark keyMark = MarkOf(entry.first.Mark(), file_);
                    // A key that is null, a list or a map is dropped together with its value.
                    if (!entry.first.IsScalar()) {
                        Error(keyMark, "a key must be a plain name");
                        continue;
                    }
                    const std::string& key = entry.first.Scalar();
                    // The first of two equal keys wins. The value of the second is neither
                    // converted nor counted, so mistakes inside it are not reported.
                    if (map.Find(key)) {
                        Error(keyMark, "key \"" + key + "\" is written twice");
                        continue;
                    }
                    DataNode value = Convert(entry.second, depth + 1);
                    if (stopped_) break;
                    // An empty value carries the mark of whatever follows it; its key is nearer.
                    if (value.IsNull() && value.mark().line != keyMark.line) value.SetMark(keyMark);
                    map.Insert(key, keyMark, std::move(value));
                }
                return map;
            }
            // Null and undefined nodes become a null that still has a mark, so a later "found ..."
            // error can point at it.
            default: {
                DataNode null;
                null.SetMark(mark);
                return null;
            }
        }
    }

private:
    void Error(const DataMark& mark, const std::string& message) {
        errors_.push_back(mark.ToString() + ": " + message);
    }
    // Records the error before raising the flag that makes the recursion unwind.
    void Stop(const DataMark& mark, const std::string& message) {
        Error(mark, message);
        stopped_ = true;
    }

    FileName file_;
    std::vector<std::string>& errors_;
    std::size_t values_ = 0;
    bool stopped_ = false;
};

// Both the workers and the loading thread read through here, so the same size limit applies to
// both texts that Take compares.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    return ReadRegularFile(path, kMaxFileBytes, text, error);
}

// Notes where each document's first value starts, and ignores the rest.
class DocumentStarts final : public YAML::EventHandler {
public:
    std::vector<YAML::Mark> marks;
    // Arms the handler for one value. The first value event of the document records its mark and
    // disarms it, so nested values and later siblings add nothing.
    void OnDocumentStart(const YAML::Mark&) override { pending_ = true; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { Value(mark); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Value(mark); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                  const std::string&) override {
        Value(mark);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        Value(mark);
    }
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        Value(mark);
    }
    void OnMapEnd() override {}

private:
    void Value(const YAML::Mark& mark) {
        if (!pending_) return;
        pending_ = false;
        marks.push_back(mark);
    }
    bool pending_ = false;
};

// Parses one YAML document into `document`; false when there is nothing to build from.
bool Parse(const std::string& text, const FileName& file, DataNode& document,
           std::vector<std::string>& errors) {
    // yaml-cpp reports through exceptions; they stop here.
    try {
        // Counted first, and never past two: yaml-cpp's LoadAll makes documents without end
        // from a stray ',' at the top level (until memory runs out).
        std::istringstream in(text);
        YAML::Parser parser(in);
        DocumentStarts starts;
        // Two marks are enough to prove a second document. The limit of three calls also ends the
        // loop when calls keep succeeding without yielding a value.
        for (int calls = 0; calls < 3 && starts.marks.size() < 2; ++calls) {
            if (!parser.HandleNextDocument(starts)) break;
        }
        // A file holding only blanks or comments has no first value, so there is no mark to report
        // and 1:1 is used.
        if (starts.marks.empty()) {
            errors.push_back(*file + ":1:1: the file is empty (expected a map with \"objects\")");
            return false;
        }
        // Only records the error and goes on. That alone fails the load, while the first document
        // is still converted and built so that its own mistakes are listed too.
        if (starts.marks.size() > 1) {
            errors.push_back(MarkOf(starts.marks[1], file).ToString() +
                             ": a file holds one YAML document");
        }
        Converter converter(file, errors);
        // The text is parsed a second time here, now into a tree; YAML::Load builds the first
        // document only. Returning true means there is a document to build from, not that it is
        // free of errors.
        document = converter.Convert(YAML::Load(text));
        return true;
    } catch (const YAML::Exception& e) {
        errors.push_back(MarkOf(e.mark, file).ToString() + ": YAML syntax error: " + e.msg);
        return false;
    }
}

// Files parsed ahead (PrefetchScene), by resolved path and the name errors give the file.
struct ParsedAhead {
    // Kept for comparison in Take: a parse is of use only if the file still holds this text when
    // it is loaded.
    std::string text;
    DataNode document;
    // Collected by the worker and handed over with the parse, so they are reported as if the file
    // had been parsed during the load.
    std::vector<std::string> errors;
    bool parsed = false;
};

// A few worker threads reading files ahead. A file read names more (its templates and
// assets), which join the queue; the workers stop when the queue is empty and none is busy.
class ReadAhead {
public:
    static ReadAhead& Instance() {
        static ReadAhead instance;
        return instance;
    }
    // The workers must be joined before the members go, since destroying a joinable std::thread
    // terminates the program.
    ~ReadAhead() { Drop(); }

    // Queues `path` unless it has been queued already.
    void Start(const std::string& path) {
        // Callers must not hold the mutex: it is not recursive and is taken below. Workers come
        // here too, through Follow. A path that resolves to nothing is skipped, and the load
        // itself reports it.
        const std::string resolved = Assets::Resolve(path);
        if (resolved.empty()) return;
        std::lock_guard lock(mutex_);
        // The name is part of the key because the marks in the parsed tree carry it. One file
        // named in two ways is parsed twice, each time with the name its errors need.
        auto [slot, added] = files_.try_emplace(Key{resolved, path});
        // An entry stays until Drop, even after Take has emptied it. This also ends the chase when
        // two templates name each other.
        if (!added) return;
        slot->second.done = slot->second.promise.get_future();
        // The job keeps a pointer to the promise inside the map entry. That holds because std::map
        // never moves its elements on insertion; a container that relocates them would break it.
        queue_.push_back([this, resolved, path, promise = &slot->second.promise] {
            promise->set_value(Read(resolved, path));
        });
        Wake();
    }

    // The parse of `resolved`, named `path`, when one was read ahead from the same text.
    std::optional<ParsedAhead> Take(const std::string& resolved, const std::string& path,
                                    const std::string& text) {
        std::future<ParsedAhead> done;
        {
            std::lock_guard lock(mutex_);
            auto found = files_.find(Key{resolved, path});
            // The future is invalid once it has been taken, so a second Take of the same file
            // returns nothing and the caller parses for itself.
            if (found == files_.end() || !found->second.done.valid()) return std::nullopt;
            // Moved out under the lock but waited for without it: the job may need the mutex to
            // queue the files it finds, and waiting with it held would deadlock.
            done = std::move(found->second.done);
        }
        ParsedAhead parsed;
        { parsed = done.get(); }
        // The file changed between the two reads, so the early parse and its errors are thrown
        // away.
        if (parsed.text != text) return std::nullopt;
        return parsed;
    }

    // Waits for the workers and forgets what nothing took.
    void Drop() {
        std::vector<std::thread> workers;
        {
            // Jobs still running may queue more (and start workers): wait until none is left.
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
            // The threads are taken out under the lock and joined outside it, since a worker needs
            // the mutex to leave Work.
            workers.swap(workers_);
        }
        const bool worked = !workers.empty();
        for (std::thread& worker : workers) worker.join();
        {
            std::lock_guard lock(mutex_);
            // Cleared only after the joins, because jobs write through pointers to promises stored
            // in these entries.
            files_.clear();
            Assets::DropLoadedAhead();
        }
#ifdef __GLIBC__
        // The parse trees and scratch of the workers, freed by now, went back into the workers'
        // own malloc arenas, which keep the pages (megabytes) unless asked to let them go.
        if (worked) malloc_trim(0);
#else
        (void)worked;
#endif
    }

private:
    using Key = std::pair<std::string, std::string>;
    // Both ends of one result: the job fulfils the promise, and Take moves the future out to wait
    // on it.
    struct File {
        std::promise<ParsedAhead> promise;
        std::future<ParsedAhead> done;
    };
    static constexpr int kWorkers = 3;

    // With the mutex held: a worker for the new job, up to kWorkers.
    void Wake() {
        // A thread is started only when no worker is idle and fewer than three run. The first job
        // starts one, a second arriving while that one is busy starts another, and with three
        // running a job stays queued until one comes free. A new thread first blocks on the mutex
        // its starter still holds.
        if (running_ < kWorkers && idle_ == 0) {
            ++running_;
            workers_.emplace_back([this] { Work(); });
        } else {
            wake_.notify_one();
        }
    }

    // Holds the mutex all the time except while a job runs, so the queue and the counters are
    // examined and changed together.
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (queue_.empty()) {
                // An empty queue alone is no reason to leave, because a busy worker may still
                // queue more. With none busy, nothing running can add work, so this worker goes.
                if (busy_ == 0) {
                    --running_;
                    // Wakes the idle workers, which then find the same state and leave as well,
                    // and a Drop that waits for the end.
                    wake_.notify_all();
                    return;
                }
                ++idle_;
                // Woken either by new work or by the end of all work; the loop then looks at the
                // queue again, as another worker may have been quicker.
                wake_.wait(lock, [this] { return !queue_.empty() || busy_ == 0; });
                --idle_;
                continue;
            }
            std::function<void()> job = std::move(queue_.front());
            queue_.pop_front();
            // Raised in the same locked stretch as the pop. Otherwise another thread could see an
            // empty queue with nobody busy and stop while this job is about to queue more.
            ++busy_;
            // The job must run unlocked: it may take the mutex itself to queue further files, and
            // the other workers need it to fetch their jobs.
            lock.unlock();
            job();
            lock.lock();
            --busy_;
        }
    }

    ParsedAhead Read(const std::string& resolved, const std::string& path) {
        ParsedAhead ahead;
        std::string error;
        // The failure is not recorded here. The loading thread reads each file itself before it
        // asks for a parse, and reports what it finds then.
        if (!ReadFile(resolved, ahead.text, error)) return ahead;
        ahead.parsed = Parse(ahead.text, std::make_shared<const std::string>(path), ahead.document,
                             ahead.errors);
        // Runs before the result is handed over, so the files this one names are already queued
        // while the loading thread builds from it.
        if (ahead.parsed) Follow(ahead.document);
        return ahead;
    }

    // Template files and assets the document names, by the ending of their paths.
    void Follow(const DataNode& node) {
        // Looks at every scalar value whatever its key, since the tree alone does not tell which
        // fields hold paths. Map keys are not followed.
        if (node.IsScalar()) {
            const std::string& text = node.scalar();
            constexpr std::string_view kYaml = ".yaml";
            // The name must be longer than its ending: "a.yaml" has 6 characters and is compared
            // from position 1, while ".yaml" alone is not taken for a file.
            if (text.size() > kYaml.size() &&
                text.compare(text.size() - kYaml.size(), kYaml.size(), kYaml) == 0) {
                Start(text);
            } else if (std::function<void()> job = Assets::LoadAheadJob(text)) {
                // Locked here because this job goes straight into the queue, whereas Start takes
                // the mutex itself. Such a job has no entry in files_, so Take never sees it.
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(job));
                Wake();
            }
        }
        for (const DataNode& item : node.items()) Follow(item);
        for (const auto& [key, value] : node.entries()) Follow(value);
    }

    // Guards the fields below it. A promise inside files_ is the exception: its job sets it
    // without the lock.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    // Workers that have started and not yet left. busy_ counts those inside a job and idle_ those
    // waiting for one; a worker between jobs is in neither count.
    int running_ = 0;
    int busy_ = 0;
    int idle_ = 0;
    std::map<Key, File> files_;
};

// Parses `text`, read from `resolved`, or takes the parse read ahead from the same text.
bool ParseFile(const std::string& resolved, const std::string& text, const FileName& file,
               DataNode& document, std::vector<std::string>& errors) {
    // A parse that failed early counts as well: its errors are added and false is returned,
    // without parsing the text again.
    if (std::optional<ParsedAhead> ahead = ReadAhead::Instance().Take(resolved, *file, text)) {
        errors.insert(errors.end(), ahead->errors.begin(), ahead->errors.end());
        document = std::move(ahead->document);
        return ahead->parsed;
    }
    return Parse(text, file, document, errors);
}

// Loaded templates, per scene and resolved file; entries die with their template objects.
std::map<std::pair<const Scene*, std::string>, Ref<SceneObject>>& TemplateCache() {
    static std::map<std::pair<const Scene*, std::string>, Ref<SceneObject>> cache;
    return cache;
}

// One call of the public API: the scene, every error so far and the template files it reaches.
class Session {
public:
    explicit Session(Scene& scene) : scene_(scene) {}
    Scene& scene() const { return scene_; }
    std::vector<std::string>& errors() { return errors_; }
    // The template object of the file at `path`, loaded on first use. nullptr with `problem`
    // set when it cannot be used; errors inside the file are recorded already.
    SceneObject* Template(const std::string& path, std::string& problem);

private:
    // Held by reference, so the scene must outlive the session.
    Scene& scene_;
    std::vector<std::string> errors_;
    // Resolved template files being read, outermost first: a file met again is a cycle.
    std::vector<std::string> loading_;
    // Failed files are read and reported once.
    std::set<std::string> failed_;
};

// Builds the objects of one file as templates and resolves the file's references.
class FileBuild final : public LoadContext {
public:
    FileBuild(Session& session, FileName file) : session_(session), file_(std::move(file)) {}

    // Records and returns, never throws; callers skip the faulty part and carry on so that one
    // load lists as many mistakes as it can.
    void Error(const DataMark& mark, std::string message) override {
        session_.errors().push_back(mark.ToString() + ": " + message);
    }
    void ResolveObject(const DataNode& node,
                       std::function<std::string(SceneObject*)> assign) override;
    std::shared_ptr<Asset> LoadAsset(std::string_view kind, const DataNode& node) override;
    const TypeInfo* FindType(std::string_view name) const override {
        return TypeRegistry::Instance().Find(name);
    }

    // A template file holds exactly one root.
    void Build(const DataNode& document, bool templateFile);
    // Call it after Build, when every object of the file exists; until then a path may name an
    // object that is still to come.
    void Resolve();
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Removes everything built, after a failed load.
    void Discard();

private:
    // A reference waiting for the end of the build. A written path is looked up then, while a
    // {template: file} reference already has its target.
    struct Pending {
        DataMark mark;
        bool byPath = true;
        std::string path;
        Ref<SceneObject> target;
        // Stores the object where the reference was written and returns an error text, empty on
        // success.
        std::function<std::string(SceneObject*)> assign;
    };

    void CheckKeys(const DataNode& map, std::initializer_list<std::string_view> allowed,
                   std::string_view what);
    std::optional<std::string> ReadName(const DataNode& nameNode);
    SceneObject& Create(std::string name, SceneObject* parent);
    void BuildObject(const DataNode& node, SceneObject* parent);
    void BuildInstance(const DataNode& node, SceneObject* parent);
    void BuildChildren(const DataNode& node, SceneObject& parent);
    void ApplyPlacement(SceneObject& object, const DataNode& node);
    void ReadTransform(Transform& transform, const DataNode& node);
    const TypeInfo* ComponentType(const DataNode& entry);
    bool IsList(const DataNode& node, std::string_view what);
    void AddComponents(SceneObject& object, const DataNode& list);
    void OverrideComponents(SceneObject& object, const DataNode& list);
    void ApplyOverrides(SceneObject& instance, const DataNode& list);
    void ReadFields(Component& component, const DataNode& entry, bool isOverride);
    SceneObject* UseTemplate(const DataNode& file);
    SceneObject& Copy(const SceneObject& original, SceneObject* parent);
    void CopyTree(const SceneObject& original, SceneObject& copy,
                  std::unordered_map<const ObjectHandle*, Object*>& copies,
                  std::vector<Component*>& components);
    SceneObject* FindByPath(std::string_view path) const;

    Session& session_;
    FileName file_;
    std::vector<SceneObject*> roots_;
    std::vector<Pending> pending_;
    // Each component of an instance takes one override at most.
    std::unordered_set<const Component*> overridden_;
};

// Reports each unknown key at its own position and leaves its value unused. A misspelt "postion"
// gives: unknown transform key "postion" (expected position, rotation, scale).
void FileBuild::CheckKeys(const DataNode& map, std::initializer_list<std::string_view> allowed,
                          std::string_view what) {
    for (std::size_t i = 0; i < map.entries().size(); ++i) {
        const std::string& key = map.entries()[i].first;
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string expected;
        for (std::string_view name : allowed) {
            if (!expected.empty()) expected += ", ";
            expected += name;
        }
        Error(map.keyMark(i),
              "unknown " + std::string(what) + " key \"" + key + "\" (expected " + expected + ")");
    }
}

void FileBuild::Build(const DataNode& document, bool templateFile) {
    if (!document.IsMap()) {
        Error(document.mark(), "expected a map with \"objects\", found " + Found(document));
        return;
    }
    CheckKeys(document, {"objects"}, "top-level");
    const DataNode* objects = document.Find("objects");
    if (!objects) {
        Error(document.mark(), "missing \"objects\", the list of root objects");
        return;
    }
    if (!IsList(*objects, "objects")) return;
    // A wrong count is reported, but all the roots are still built so that their contents are
    // checked. The error makes the template fail afterwards.
    if (templateFile && objects->items().size() != 1) {
        Error(objects->mark(), "a template file holds exactly one root object, found " +
                                   std::to_string(objects->items().size()));
    }
    for (const DataNode& item : objects->items()) BuildObject(item, nullptr);
}

// Null counts as an empty list, so a bare "children:" with nothing after it is allowed. False
// means the error has been reported.
bool FileBuild::IsList(const DataNode& node, std::string_view what) {
    if (node.IsSequence() || node.IsNull()) return true;
    Error(node.mark(), "expected a list of " + std::string(what) + ", found " + Found(node));
    return false;
}

// Empty optional means the error has been reported; callers go on without a name.
std::optional<std::string> FileBuild::ReadName(const DataNode& nameNode) {
    if (!nameNode.IsScalar() || nameNode.scalar().empty()) {
        Error(nameNode.mark(), "expected an object name, found " + Found(nameNode));
        return std::nullopt;
    }
    // FindByPath cuts a path at its slashes, so an object with a slash in its name could never be
    // reached.
    if (nameNode.scalar().find('/') != std::string::npos) {
        Error(nameNode.mark(), "object name \"" + nameNode.scalar() +
                                   "\" holds '/', which separates the names of a path");
        return std::nullopt;
    }
    return nameNode.scalar();
}

// An object without a parent becomes a template of the scene and is noted as a root. Children need
// no entry, as they hang below one.
SceneObject& FileBuild::Create(std::string name, SceneObject* parent) {
    if (parent) return session_.scene().CreateObject(std::move(name), parent);
    SceneObject& root = session_.scene().CreateTemplate(std::move(name));
    roots_.push_back(&root);
    return root;
}

void FileBuild::BuildObject(const DataNode& node, SceneObject* parent) {
    if (!node.IsMap()) {
        Error(node.mark(), "expected an object (a map), found " + Found(node));
        return;
    }
    // The key alone decides: an object with "template" is an instance, even when the value turns
    // out to be unusable.
    if (node.Find("template")) {
        BuildInstance(node, parent);
        return;
    }
    CheckKeys(node, {"name", "tag", "layer", "active", "transform", "components", "children"},
              "object");
    std::optional<std::string> name;
    if (const DataNode* nameNode = node.Find("name")) {
        name = ReadName(*nameNode);
    } else {
        Error(node.mark(), "an object needs a name");
    }
    // Built even when unnamed, so that the rest of it is checked too.
    SceneObject& object = Create(name.value_or(std::string()), parent);
    // Placement comes first, then the components, and the children last.
    ApplyPlacement(object, node);
    if (const DataNode* components = node.Find("components")) AddComponents(object, *components);
    BuildChildren(node, object);
}

// Copies the template's tree, then changes the copy in the order name, placement, component
// overrides, overrides by path. The template itself is left untouched for other instances.
void FileBuild::BuildInstance(const DataNode& node, SceneObject* parent) {
    CheckKeys(node,
              {"template", "name", "tag", "layer", "active", "transform", "components", "overrides",
               "children"},
              "instance");
    // Dereferenced without a check because BuildObject sends only nodes that have this key.
    const DataNode& file = *node.Find("template");
    SceneObject* original = nullptr;
    if (file.IsScalar()) {
        original = UseTemplate(file);
    } else {
        Error(file.mark(), "expected the path of a template file, found " + Found(file));
    }
    std::optional<std::string> name;
    if (const DataNode* nameNode = node.Find("name")) name = ReadName(*nameNode);
    // Without its template an instance is an empty stand-in that keeps its children checked.
    SceneObject& instance =
        original ? Copy(*original, parent) : Create(name.value_or(std::string()), parent);
    // Without a name of its own the instance keeps the name of the template's root.
    if (name) instance.SetName(*name);
    ApplyPlacement(instance, node);
    if (original) {
        if (const DataNode* components = node.Find("components")) {
            OverrideComponents(instance, *components);
        }
        if (const DataNode* overrides = node.Find("overrides"))
            ApplyOverrides(instance, *overrides);
    }
    // Built after the overrides, so an override's path finds only objects that came from the
    // template, not children added here.
    BuildChildren(node, instance);
}

void FileBuild::BuildChildren(const DataNode& node, SceneObject& parent) {
    const DataNode* children = node.Find("children");
    if (!children || !IsList(*children, "children")) return;
    for (const DataNode& child : children->items()) BuildObject(child, &parent);
}

// A key that is absent leaves the object's present value alone. That lets the same method serve
// new objects, fresh copies and overrides.
void FileBuild::ApplyPlacement(SceneObject& object, const DataNode& node) {
    if (const DataNode* tag = node.Find("tag")) {
        if (tag->IsScalar() && !tag->scalar().empty()) {
            object.SetTag(tag->scalar());
        } else {
            Error(tag->mark(), "expected a tag, found " + Found(*tag));
        }
    }
    if (const DataNode* layer = node.Find("layer")) {
        int value = 0;
        if (FieldTraits<int>::Read(value, *layer, *this)) {
            // 0 and 31 are accepted; 32 or -1 is reported and the object keeps its layer.
            if (value < 0 || value > 31) {
                Error(layer->mark(), "layer " + std::to_string(value) + " is outside 0-31");
            } else {
                object.SetLayer(value);
            }
        }
    }
    if (const DataNode* active = node.Find("active")) {
        bool value = true;
        if (FieldTraits<bool>::Read(value, *active, *this)) object.SetActive(value);
    }
    if (const DataNode* transform = node.Find("transform")) {
        ReadTransform(object.transform(), *transform);
    }
}

// Each part is set on its own, so a bad rotation does not stop the position from being applied,
// and an absent part keeps its value.
void FileBuild::ReadTransform(Transform& transform, const DataNode& node) {
    if (!node.IsMap()) {
        Error(node.mark(),
              "expected a transform (a map of position, rotation, scale), found " + Found(node));
        return;
    }
    CheckKeys(node, {"position", "rotation", "scale"}, "transform");
    Vector3 vector(0.0f);
    if (const DataNode* position = node.Find("position")) {
        if (FieldTraits<Vector3>::Read(vector, *position, *this)) {
            transform.SetLocalPosition(vector);
        }
    }
    if (const DataNode* rotation = node.Find("rotation")) {
        Quaternion value(1.0f, 0.0f, 0.0f, 0.0f);
        if (FieldTraits<Quaternion>::Read(value, *rotation, *this)) {
            transform.SetLocalRotation(value);
        }
    }
    if (const DataNode* scale = node.Find("scale")) {
        if (FieldTraits<Vector3>::Read(vector, *scale, *this)) transform.SetLocalScale(vector);
    }
}

// nullptr means the error has been reported. With a type returned, the entry is known to be a map
// with a scalar "type".
const TypeInfo* FileBuild::ComponentType(const DataNode& entry) {
    if (!entry.IsMap()) {
        Error(entry.mark(), "expected a component (a map with a type), found " + Found(entry));
        return nullptr;
    }
    const DataNode* typeNode = entry.Find("type");
    if (!typeNode) {
        Error(entry.mark(), "a component needs a type");
        return nullptr;
    }
    if (!typeNode->IsScalar()) {
        Error(typeNode->mark(), "expected a component type name, found " + Found(*typeNode));
        return nullptr;
    }
    const TypeInfo* type = FindType(typeNode->scalar());
    // A registered type that is not a component gets the same message as a name nobody registered.
    if (!type || !type->isComponent()) {
        Error(typeNode->mark(), "unknown component type \"" + typeNode->scalar() + "\"");
        return nullptr;
    }
    return type;
}

// Two entries of the same type add two components; nothing is matched against what the object
// already has.
void FileBuild::AddComponents(SceneObject& object, const DataNode& list) {
    if (!IsList(list, "components")) return;
    for (const DataNode& entry : list.items()) {
        const TypeInfo* type = ComponentType(entry);
        if (!type) continue;
        if (!type->canCreate()) {
            Error(entry.Find("type")->mark(),
                  "component type \"" + type->name() +
                      "\" cannot be created (abstract, or no default constructor)");
            continue;
        }
        // The component is created first and filled in place, so its fields start from whatever
        // its creation gave them.
        ReadFields(object.AddComponent(*type), entry, false);
    }
}

void FileBuild::OverrideComponents(SceneObject& object, const DataNode& list) {
    if (!IsList(list, "component overrides")) return;
    for (const DataNode& entry : list.items()) {
        const TypeInfo* type = ComponentType(entry);
        if (!type) continue;
        // Without an index the entry means the first component of its type.
        int index = 0;
        if (const DataNode* indexNode = entry.Find("index")) {
            if (!FieldTraits<int>::Read(index, *indexNode, *this)) continue;
            if (index < 0) {
                Error(indexNode->mark(),
                      "expected an index of 0 or more, found " + Found(*indexNode));
                continue;
            }
        }
        Component* match = nullptr;
        int seen = 0;
        for (std::size_t i = 0; i < object.componentCount() && !match; ++i) {
            Component& candidate = object.component(i);
            // The index counts components of exactly this type. With types A, B, A and index 1,
            // the first A is seen as 0, B is passed over uncounted, and the second A matches.
            // Without a match, seen ends as the total for the error message.
            if (&candidate.type() == type && seen++ == index) match = &candidate;
        }
        const std::string which = type->name() + " at index " + std::to_string(index);
        if (!match) {
            Error(entry.mark(), "component override matches nothing: \"" + object.Path() +
                                    "\" has " + std::to_string(seen) + " " + type->name() +
                                    ", none at index " + std::to_string(index));
            continue;
        }
        // Fails when an earlier entry of this file already changed the component, whichever list
        // it stood in. Overrides made inside the template's own file do not count, since the copy
        // has new components and this set belongs to one file.
        if (!overridden_.insert(match).second) {
            Error(entry.mark(), which + " of \"" + object.Path() + "\" is overridden twice");
            continue;
        }
        ReadFields(*match, entry, true);
    }
}

// A faulty entry is reported and skipped, and the others still apply. Paths start below the
// instance, not at the roots of the file.
void FileBuild::ApplyOverrides(SceneObject& instance, const DataNode& list) {
    if (!IsList(list, "overrides")) return;
    for (const DataNode& entry : list.items()) {
        if (!entry.IsMap()) {
            Error(entry.mark(), "expected an override (a map with a path), found " + Found(entry));
            continue;
        }
        CheckKeys(entry, {"path", "tag", "layer", "active", "transform", "components"}, "override");
        const DataNode* path = entry.Find("path");
        if (!path) {
            Error(entry.mark(), "an override needs the path of its object inside the instance");
            continue;
        }
        if (!path->IsScalar() || path->scalar().empty()) {
            Error(path->mark(), "expected a path inside the instance, found " + Found(*path));
            continue;
        }
        SceneObject* target = instance.Find(path->scalar());
        if (!target) {
            Error(path->mark(), "no object at path \"" + path->scalar() + "\" inside instance \"" +
                                    instance.name() + "\"");
            continue;
        }
        ApplyPlacement(*target, entry);
        if (const DataNode* components = entry.Find("components")) {
            OverrideComponents(*target, *components);
        }
    }
}

void FileBuild::ReadFields(Component& component, const DataNode& entry, bool isOverride) {
    const TypeInfo& type = component.type();
    void* self = type.Self(component);
    for (std::size_t i = 0; i < entry.entries().size(); ++i) {
        const auto& [key, value] = entry.entries()[i];
        // "index" picks the component only in an override; in a new component it is looked up like
        // any other field.
        if (key == "type" || (isOverride && key == "index")) continue;
        // Handled before the field lookup, so a component field called "enabled" cannot be set
        // from a file.
        if (key == "enabled") {
            bool enabled = true;
            if (FieldTraits<bool>::Read(enabled, value, *this)) component.SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            Error(entry.keyMark(i), "unknown field \"" + key + "\" of " + type.name());
            continue;
        }
        // The build itself is passed as the context, which is how a field can reach ResolveObject
        // and LoadAsset.
        field->Read(self, value, *this);
    }
    // Checked once, after all fields of the entry, so rules that join several fields see their
    // final values. References by path are not assigned until Resolve and are still open here.
    const std::string problem = type.Validate(self);
    if (!problem.empty()) Error(entry.mark(), type.name() + ": " + problem);
}

// Reports the problem at the place of use. Mistakes inside the template are listed once under its
// own name, while each use of the broken file adds a line of its own.
SceneObject* FileBuild::UseTemplate(const DataNode& file) {
    std::string problem;
    SceneObject* loaded = session_.Template(file.scalar(), problem);
    if (!loaded) Error(file.mark(), problem);
    return loaded;
}

// Like Scene::Instantiate, but the copy stays a template (nothing wakes before the whole
// file is read) and keeps the original's name.
SceneObject& FileBuild::Copy(const SceneObject& original, SceneObject* parent) {
    std::unordered_map<const ObjectHandle*, Object*> copies;
    std::vector<Component*> components;
    SceneObject& copy = Create(original.name(), parent);
    // The whole tree is copied before any reference is touched, because a field may point to an
    // object or component that is copied later.
    CopyTree(original, copy, copies, components);
    const RefRemap remap(copies);
    // Fields copied from the original may still refer to its objects. The map from original
    // handles to copies lets those references move to the matching parts of this copy.
    for (Component* component : components) component->type().RemapFields(*component, remap);
    return copy;
}

// The name is not set here, as the caller created the copy with it. Each object and component is
// entered in the map that Copy remaps with.
void FileBuild::CopyTree(const SceneObject& original, SceneObject& copy,
                         std::unordered_map<const ObjectHandle*, Object*>& copies,
                         std::vector<Component*>& components) {
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf());
    copy.transform().SetLocalPosition(original.transform().localPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    copies[original.handle().get()] = &copy;
    for (std::size_t i = 0; i < original.componentCount(); ++i) {
        const Component& from = original.component(i);
        Component& made = copy.AddComponent(from.type());
        from.type().CopyFields(from, made);
        made.SetEnabled(from.enabled());
        copies[from.handle().get()] = &made;
        components.push_back(&made);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) {
        const SceneObject& child = original.child(i);
        // A child already marked for destruction is left out, so new instances do not bring it
        // back.
        if (child.destroyPending()) continue;
        CopyTree(child, session_.scene().CreateObject(child.name(), &copy), copies, components);
    }
}

// Only a path has to wait for Resolve, since its object may stand further down in the file. A
// template reference loads its file at once.
void FileBuild::ResolveObject(const DataNode& node,
                              std::function<std::string(SceneObject*)> assign) {
    Pending pending;
    pending.mark = node.mark();
    pending.assign = std::move(assign);
    // The map must hold "template" and nothing else; with a second key it is refused as a whole.
    const DataNode* file =
        node.IsMap() && node.entries().size() == 1 ? node.Find("template") : nullptr;
    if (node.IsScalar()) {
        pending.path = node.scalar();
    } else if (file && file->IsScalar()) {
        pending.byPath = false;
        // The target is the loaded template object itself, not a copy as in an instance.
        pending.target = UseTemplate(*file);
        if (!pending.target) return;
    } else {
        Error(node.mark(), "expected an object path or {template: file}, found " + Found(node));
        return;
    }
    pending_.push_back(std::move(pending));
}

// For "a/b/c" the root must be called "a" and "b/c" is searched below it; "a" alone gives the
// root. If several roots share the name and the first lacks the rest of the path, the next one is
// tried.
SceneObject* FileBuild::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void FileBuild::Resolve() {
    for (Pending& pending : pending_) {
        SceneObject* target = pending.byPath ? FindByPath(pending.path) : pending.target.get();
        if (!target) {
            Error(pending.mark, "no object at path \"" + pending.path + "\"");
            continue;
        }
        // The assigner may still refuse the object it is given; its text is then reported where
        // the reference was written.
        const std::string problem = pending.assign(target);
        if (!problem.empty()) Error(pending.mark, problem);
    }
    pending_.clear();
}

// nullptr means the error has been reported here, at the position of the path.
std::shared_ptr<Asset> FileBuild::LoadAsset(std::string_view kind, const DataNode& node) {
    if (!node.IsScalar()) {
        Error(node.mark(),
              "expected the path of a " + std::string(kind) + " asset, found " + Found(node));
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset = Assets::Load(kind, node.scalar(), error);
    if (!asset) {
        // The message from Assets is used when there is one; the general text stands in only when
        // the load failed without saying why.
        Error(node.mark(), error.empty()
                               ? "cannot load " + std::string(kind) + " \"" + node.scalar() + "\""
                               : error);
    }
    return asset;
}

// Pointers obtained from roots() must not be used after this.
void FileBuild::Discard() {
    for (SceneObject* root : roots_) session_.scene().Destroy(*root);
    roots_.clear();
}

SceneObject* Session::Template(const std::string& path, std::string& problem) {
    const std::string resolved = Assets::Resolve(path);
    if (resolved.empty()) {
        problem = "template file \"" + path + "\" not found";
        return nullptr;
    }
    std::error_code ec;
    // Different spellings and symbolic links lead to one key, so a file is cached once and a cycle
    // is noticed under any name. If the path cannot be made canonical, the resolved path serves.
    std::string key = std::filesystem::weakly_canonical(resolved, ec).string();
    if (ec) key = resolved;
    auto& cache = TemplateCache();
    if (auto found = cache.find({&scene_, key}); found != cache.end()) {
        SceneObject* cached = found->second.get();
        // A template that is about to be destroyed is not reused; the file is loaded again and its
        // entry replaced.
        if (cached && !cached->destroyPending()) return cached;
    }
    // If A uses B and B uses A, the list holds A and B when A is asked for again. Without this
    // check the loads would nest without end.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        problem = "template file \"" + path + "\" uses itself";
        return nullptr;
    }
    if (failed_.count(key)) {
        problem = "template file \"" + path + "\" has errors";
        return nullptr;
    }
    std::string text;
    std::string readError;
    if (!ReadFile(resolved, text, readError)) {
        problem = "cannot read template file \"" + path + "\" (" + readError + ")";
        return nullptr;
    }
    // The error list is shared, so only its growth tells whether this file failed. With 2 errors
    // before and 3 after, one arose here or in a template this file uses, and either makes it
    // unusable.
    const std::size_t errorsBefore = errors_.size();
    const FileName file = std::make_shared<const std::string>(path);
    FileBuild build(*this, file);
    // Must stay listed for the whole build, as nested templates are loaded from within it. A scene
    // file is not entered here, so one that uses itself is caught when its template reading asks
    // for it again.
    loading_.push_back(key);
    DataNode document;
    if (ParseFile(resolved, text, file, document, errors_)) {
        build.Build(document, true);
        // Runs even after build errors, so that unknown paths are listed in the same go.
        build.Resolve();
    }
    loading_.pop_back();
    if (errors_.size() > errorsBefore) {
        build.Discard();
        failed_.insert(key);
        problem = "template file \"" + path + "\" has errors";
        return nullptr;
    }
    // Relies on Build recording an error for any number of roots other than one.
    SceneObject* root = build.roots().front();
    // Sweeps out entries whose objects are gone, for all scenes, so the cache does not grow with
    // every scene that comes and goes.
    std::erase_if(cache, [](const auto& entry) { return !entry.second; });
    cache[{&scene_, key}] = Ref<SceneObject>(root);
    return root;
}

// Moves the roots into the scene asleep, then wakes them: no component wakes before every
// object of the file is in the scene, and they wake in tree order.
void Enter(Scene& scene, const std::vector<SceneObject*>& roots) {
    // Remembers which roots were written as inactive; those enter the scene and stay asleep.
    std::vector<bool> active;
    for (SceneObject* root : roots) {
        active.push_back(root->activeSelf());
        root->SetActive(false);
    }
    for (SceneObject* root : roots) scene.Adopt(*root);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (active[i]) roots[i]->SetActive(true);
    }
}

// The error lines and a closing count go to the log, and the same lines go to the caller. The
// result's ok flag is left at its default.
LoadResult Fail(std::vector<std::string> errors, const std::string& fileName) {
    for (const std::string& error : errors) Log::Error(error);
    Log::Error("Scene file \"" + fileName + "\" not loaded (" + std::to_string(errors.size()) +
               (errors.size() == 1 ? " error)" : " errors)"));
    LoadResult result;
    result.errors = std::move(errors);
    return result;
}

// Loads `text`, read from the file `resolved` ("" when it comes from no file).
LoadResult LoadSceneText(Scene& scene, const std::string& text, const std::string& resolved,
                         const std::string& virtualFileName) {
    Session session(scene);
    const FileName file = std::make_shared<const std::string>(virtualFileName);
    FileBuild build(session, file);
    DataNode document;
    // Text that comes from no file has nothing read ahead to look up, so it is parsed directly.
    const bool parsed = resolved.empty()
                            ? Parse(text, file, document, session.errors())
                            : ParseFile(resolved, text, file, document, session.errors());
    if (parsed) {
        build.Build(document, false);
        build.Resolve();
    }
    // A single error rejects the whole file; a scene is never entered in part. Templates that
    // loaded without errors are not among these roots and stay cached for the next load.
    if (!session.errors().empty()) {
        build.Discard();
        return Fail(std::move(session.errors()), virtualFileName);
    }
    LoadResult result;
    result.ok = true;
    result.roots = build.roots();
    Enter(scene, result.roots);
    return result;
}

}  // namespace

// Returns without waiting for the read. It only saves time: a path that cannot be resolved or read
// is not reported here, and LoadScene works the same without it.
void PrefetchScene(const std::string& path) {
#ifndef __EMSCRIPTEN__
    ReadAhead::Instance().Start(path);
#else
    // Pages here run on one thread.
    (void)path;
#endif
}

// For a prefetch that no LoadScene will follow. Blocks until every queued and running job is done.
void DropPrefetchedScene() {
    ReadAhead::Instance().Drop();
}

// The name serves only for messages. Templates named in the text can still use files read ahead,
// but unlike LoadScene this call drops none of them.
LoadResult LoadSceneFromString(Scene& scene, const std::string& text,
                               const std::string& virtualFileName) {
    return LoadSceneText(scene, text, "", virtualFileName);
}

// Every way out drops what was read ahead, so an unused parse does not stay in memory, even when
// the scene file is missing or unreadable.
LoadResult LoadScene(Scene& scene, const std::string& path) {
    const std::string resolved = Assets::Resolve(path);
    std::string text;
    if (resolved.empty()) {
        ReadAhead::Instance().Drop();
        return Fail({path + ": scene file not found"}, path);
    }
    std::string error;
    if (!ReadFile(resolved, text, error)) {
        ReadAhead::Instance().Drop();
        return Fail({path + ": cannot read the scene file (" + error + ")"}, path);
    }
    LoadResult result = LoadSceneText(scene, text, resolved, path);
    // Only after the load, since templates take their early parses while the scene is being built.
    ReadAhead::Instance().Drop();
    return result;
}

// The object returned stays a template, since Enter is not called, and is cached for later loads
// into this scene. Nothing read ahead is dropped here.
SceneObject* LoadTemplate(Scene& scene, const std::string& path, std::string& error) {
    Session session(scene);
    std::string problem;
    SceneObject* loaded = session.Template(path, problem);
    // Cleared on success too, so text left from an earlier call cannot be mistaken for a new
    // error.
    error.clear();
    if (loaded) return loaded;
    // A file with errors has them listed already; a missing one has only the problem.
    if (session.errors().empty()) session.errors().push_back(problem);
    for (const std::string& line : session.errors()) {
        Log::Error(line);
        // Lines are joined with a line break between them and none at the end.
        error += (error.empty() ? "" : "\n") + line;
    }
    return nullptr;
}

}  // namespace platform
