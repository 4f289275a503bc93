#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages with Debian's
# emscripten, into DEPS (build/web/deps): sources in DEPS/src, builds in DEPS/build, headers
# and static libraries in DEPS/prefix. The header-only libraries (glm, stb, spdlog, fmt) come
# from the installed Debian headers, linked into DEPS/prefix/include. OpenGL ES and OpenAL are
# the browser's own (WebGL 2, Web Audio) through emscripten's libraries.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deps="$(mkdir -p "${1:?usage: build-deps.sh DEPS}" && cd "$1" && pwd)"
# Make's jobs per library; five libraries build at once.
jobs="${JOBS:-2}"
. "$here/env.sh"

"$here/sources.sh" "$deps/src"
prefix="$deps/prefix"
mkdir -p "$prefix/include" "$prefix/lib" "$deps/build"

source_of() {
    local dir
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1)"
    [ -n "$dir" ] || { echo "build-deps: no source of $1 in $deps/src" >&2; exit 1; }
    echo "$dir"
}

# A library is rebuilt only when its stamp is missing (delete DEPS/build/NAME.stamp to redo it).
# Its configure, build and install output goes to DEPS/build/NAME.log, shown when it fails.
cmake_library() {
    local name="$1" src="$2"
    shift 2
    [ -e "$deps/build/$name.stamp" ] && return 0
    echo "== $name ($(basename "$src"))"
    local log="$deps/build/$name.log"
    rm -rf "$deps/build/$name"
    if ! { emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
               -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
           cmake --build "$deps/build/$name" -j "$jobs" &&
           cmake --install "$deps/build/$name"; } >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "build-deps: $name failed (all of it in $log)" >&2
        return 1
    fi
    touch "$deps/build/$name.stamp"
}

# The libraries build side by side: most of the time goes into their configure checks, each
# of which runs the compiler once.
pids=()
# SDL2 with its own Emscripten back end (video on a canvas, touch, keys, visibility events).
cmake_library sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
pids+=($!)

cmake_library bullet "$(source_of bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF &
pids+=($!)

cmake_library freetype "$(source_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
pids+=($!)

# yaml-cpp reports parse errors by exception: it is built with emscripten's exception support
# (the game's code catches them in the few files that read YAML).
cmake_library yaml-cpp "$(source_of yaml-cpp)" -DCMAKE_CXX_FLAGS=-fexceptions -DYAML_CPP_BUILD_TESTS=OFF \
    -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF &
pids+=($!)

# SQLite's source tree makes its one-file amalgamation with host tools (tclsh, a C compiler);
# the amalgamation is then compiled for the browser. One thread, no extensions to load.
sqlite_library() {
    [ -e "$deps/build/sqlite.stamp" ] && return 0
    echo "== sqlite ($(basename "$(source_of sqlite3)"))"
    rm -rf "$deps/build/sqlite"
    mkdir -p "$deps/build/sqlite"
    # Exclusive locking: the page is the database's only user, and write-ahead logging then
    # keeps its index in memory instead of a shared-memory file.
    if ! (
        cd "$deps/build/sqlite"
        "$(source_of sqlite3)/configure" --disable-tcl &&
        make -j "$jobs" sqlite3.c &&
        emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
            -DSQLITE_DEFAULT_LOCKING_MODE=1 &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/"
    ) >"$deps/build/sqlite.log" 2>&1; then
        tail -n 30 "$deps/build/sqlite.log" >&2
        echo "build-deps: sqlite failed (all of it in $deps/build/sqlite.log)" >&2
        return 1
    fi
    touch "$deps/build/sqlite.stamp"
}
sqlite_library &
pids+=($!)

failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
if [ "$failed" -ne 0 ]; then
    echo "build-deps: a library failed to build; see the logs in $deps/build" >&2
    exit 1
fi

for header in glm stb spdlog fmt; do
    [ -d "/usr/include/$header" ] || { echo "build-deps: /usr/include/$header is missing" >&2; exit 1; }
    ln -sfn "/usr/include/$header" "$prefix/include/$header"
done
# OpenAL's effects header (the low-pass filters, looked up at run time and absent in the
# browser) from Debian's OpenAL, beside emscripten's own al.h and alc.h, which it includes and
# which lack its linkage and calling-convention macros.
sysroot_al="$(em-config CACHE)/sysroot/include/AL"
mkdir -p "$prefix/include/AL"
ln -sfn /usr/include/AL/efx.h "$prefix/include/AL/efx.h"
for header in al.h alc.h; do
    kind="$( [ "$header" = al.h ] && echo AL || echo ALC)"
    rm -f "$prefix/include/AL/$header"
    printf '%s\n' "/* emscripten's $header, with the macros Debian's efx.h expects. */" \
        "#include \"$sysroot_al/$header\"" \
        "#ifndef ${kind}_API" "#define ${kind}_API extern" "#endif" \
        "#ifndef ${kind}_APIENTRY" "#define ${kind}_APIENTRY" "#endif" >"$prefix/include/AL/$header"
done
echo "Libraries for the browser are in $prefix"
