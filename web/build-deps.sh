#!/usr/bin/env bash
# Builds the libraries the browser build compiles (navigation, SQLite, SDL2, ImGui) from Debian's own
# source packages, at the versions the native build links, once: the result lives in a cache outside the
# source tree, keyed by the compiler's and the packages' versions, so a second build and later runs reuse
# it. The source packages come through a private apt state; the machine's own apt setup is never touched.
# The header-only libraries are used as Debian installs them, each through a link to its own folder.
# Prints the folder to build against (include/ and lib/) on its last line.
set -euo pipefail

SOURCES=(recastnavigation sqlite3 libsdl2 imgui)
# The binary package whose version tells the source version the native build uses.
declare -A NATIVE=([recastnavigation]=librecast-dev [sqlite3]=libsqlite3-dev [libsdl2]=libsdl2-dev
                   [imgui]=libimgui-dev)
HEADERS=(glm nlohmann fmt CLI tweeny stb)
JOBS=${JOBS:-8}

say() { echo "web deps: $*" >&2; }

version_of() { dpkg-query -W -f='${source:Version}' "${NATIVE[$1]}"; }

cache_root=${SMITHYARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smithyard-web}
emcc_version=$(emcc -dumpversion)
# The recipe is part of the key: a change to how the libraries are built builds them again.
key="emcc-$emcc_version|recipe=$(sha256sum "$0" | cut -c1-12)"
for s in "${SOURCES[@]}"; do key="$key|$s=$(version_of "$s")"; done
hash=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix="$cache_root/deps-$hash"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building the libraries once into $prefix ($key)"
work="$cache_root/work-$hash"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# A private apt state that knows the machine's Debian entries as source entries too.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -q 'debian.org' "$f" || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb .*debian\.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
    > "$apt_dir/sources.list.d/from-sources-list.list" || true
fi
APT=(apt-get -q -o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
     -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
say "reading the source lists"
"${APT[@]}" update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }
for s in "${SOURCES[@]}"; do
  say "fetching $s $(version_of "$s")"
  (cd "$work" && "${APT[@]}" source "$s=$(version_of "$s")" >"$work/source-$s.log" 2>&1) ||
    { cat "$work/source-$s.log" >&2; exit 1; }
done
src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

say "building recastnavigation"
emcmake cmake -S "$(src recastnavigation)" -B "$work/b-recast" -DCMAKE_BUILD_TYPE=Release \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/recast.log" 2>&1
cmake --build "$work/b-recast" -j "$JOBS" --target install >>"$work/recast.log" 2>&1 ||
  { tail -30 "$work/recast.log" >&2; exit 1; }

say "building sqlite3"
(cd "$(src sqlite3)" && ./configure >"$work/sqlite.log" 2>&1 && make sqlite3.c >>"$work/sqlite.log" 2>&1) ||
  { tail -30 "$work/sqlite.log" >&2; exit 1; }
# One program in one tab uses the save: exclusive locking keeps the log's index in memory instead of a
# shared-memory file, which the browser's and node's file systems cannot map.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c "$(src sqlite3)/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$(src sqlite3)/sqlite3.h" "$(src sqlite3)/sqlite3ext.h" "$prefix/include/"

say "building libsdl2"
emcmake cmake -S "$(src libsdl2)" -B "$work/b-sdl" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
  -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/sdl.log" 2>&1
cmake --build "$work/b-sdl" -j "$JOBS" --target install >>"$work/sdl.log" 2>&1 ||
  { tail -30 "$work/sdl.log" >&2; exit 1; }

say "building imgui"
imgui=$(src imgui)
mkdir -p "$prefix/include/imgui/backends" "$work/o-imgui"
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
  em++ -O2 -std=c++17 -I"$imgui" -I"$prefix/include/SDL2" -DIMGUI_IMPL_OPENGL_ES3 \
    -c "$imgui/$f.cpp" -o "$work/o-imgui/$(basename "$f").o"
done
emar rcs "$prefix/lib/libimgui.a" "$work"/o-imgui/*.o
cp "$imgui"/*.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"

# Header-only libraries as Debian installs them, one link each, so no other system header is seen.
mkdir -p "$prefix/include/system"
for h in "${HEADERS[@]}"; do
  [ -d "/usr/include/$h" ] || { say "missing /usr/include/$h"; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/system/$h"
done

echo "$key" > "$prefix/.complete"
rm -rf "$work"
say "done"
echo "$prefix"
