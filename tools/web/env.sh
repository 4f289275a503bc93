# Sourced by the web build scripts: Debian's emscripten with its frozen library cache.
# Debian's emscripten finds its JavaScript modules (acorn, ...) through NODE_PATH; a node that
# is not Debian's does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The packaged cache is frozen and complete: a cache folder of our own would be empty.
unset EM_CACHE
