#pragma once

// Scene and template files.
//
// A file is one YAML document, a map with a single key:
//
//   objects:                  # the roots, in sibling order
//     - name: Table           # required, no '/'
//       tag: Untagged         # optional
//       layer: 0              # optional, 0 to 31
//       active: true          # optional
//       transform: {position: [0, 0, 0], rotation: [0, 0, 0], scale: [1, 1, 1]}
//                             # each key optional; rotation in Euler degrees (Z, then X, then Y)
//       components:
//         - type: PinballScript          # a registered component type
//           enabled: true                # optional
//           maxLife: 3                   # reflected fields by name
//           ballTemplate: {template: templates/ball.yaml}   # a template object
//           ballStartPosition: Table/Plunger/Start          # an object, by path of names
//           ballCamera: Main Camera      # a component: its object's path; the field's type
//                                        # picks the first component of that type
//           pinballGameoverEvent:        # wired-event listeners
//             - {target: UI/Ranking, component: RankingScript, operation: OnGameOver}
//       children: [...]       # objects, same format
//
//     - template: templates/bumper.yaml # an instance: a copy of the template's root
//       name: Bumper1         # optional rename; tag, layer, active, transform as above
//       transform: {position: [1, 0, 2]}          # only the keys written change
//       components:           # overrides of components already on the template root,
//         - type: BumperScript                     # matched by exact type and, when the
//           index: 1                               # type repeats, by index (default 0)
//           score: 100
//       overrides:            # objects deeper in the instance, by path from its root
//         - path: Cap         # with tag, layer, active, transform, components as above
//           components: [{type: MeshRenderer, ...}]
//       children: [...]       # extra children, after the template's own
//
// Paths of names start at the roots of the file being read: a scene file's roots, or a
// template file's single root (so its paths start with the root's name). Objects inside an
// instance are reached through the instance's own (renamed) name: Table/Bumper1/Cap.
// References are resolved once every object of the file exists, so they may point forward.
// File paths (scene, template, asset) are relative to the asset search paths unless absolute.
// A template file may not use itself, directly or through other templates. A null value (~
// or nothing) empties a text, list, reference, asset or event field; other kinds need a value.
//
// Validation is strict and every error reads "file:line:column: message" (1-based); only a
// scene file that cannot be found or read gives "file: message". A load with any error, in
// the file or in a template it uses, changes nothing in the scene.

#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors;
    // The new roots, already in the scene (empty when the load failed).
    std::vector<SceneObject*> roots;
};

// Builds every object of the file as a template first, reads every field and resolves every
// reference; only then moves the roots into the scene. Every root enters the scene before any
// component wakes, and components then wake (Awake, OnEnable) in tree order. On any error
// nothing built is kept; templates loaded along the way stay cached. Errors are also logged.
LoadResult LoadScene(Scene& scene, const std::string& path);
LoadResult LoadSceneFromString(Scene& scene, const std::string& text,
                               const std::string& virtualFileName);

// Reads ahead what loading `path` will need, on worker threads: the file, the template files
// it names (and theirs), parsed, and the assets they name that their loaders read ahead
// (Assets::Prefetch). The next LoadScene or LoadTemplate takes each parsed file whose text is
// still the same; errors come out as if the file were parsed then. LoadScene ends the read-
// ahead and drops what it did not use. Call it before other slow start-up work (the window).
void PrefetchScene(const std::string& path);
// Waits for the read-ahead and forgets what it read: for a run that ends before its load.
void DropPrefetchedScene();

// A template file loaded once per scene (cached by resolved path) as a template object, ready
// for Scene::Instantiate. nullptr with `error` set (one line per error) when it cannot load.
SceneObject* LoadTemplate(Scene& scene, const std::string& path, std::string& error);

}  // namespace platform
