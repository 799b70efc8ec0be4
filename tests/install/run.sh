#!/usr/bin/env bash
# The game as a user installs it: into a temporary prefix, moved elsewhere whole, and run from a folder
# far from the source tree with HOME and XDG_* pointing at empty folders; the desktop entry, the AppStream
# metadata, the man pages and the bash completion checked; then the Debian package installed, played and
# purged on this machine (as root, and only when no smithyard package is installed already).
#   tests/install/run.sh BUILD_DIR     (the build folder, configured; `make install-test` runs it)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: tests/install/run.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
installed_package=0
cleanup() { # a package this test installed never stays, even when the test stops half-way
    if [[ $installed_package == 1 ]] && dpkg-query -W -f='${Status}' smithyard 2>/dev/null | grep -q "ok installed"; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq smithyard >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0

check() { # NAME COMMAND...: one line per check, the command's output shown when it fails
    local name="$1"
    shift
    if output="$("$@" 2>&1)"; then
        passed=$((passed + 1))
        echo "ok    $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $name"
        printf '%s\n' "$output" | sed 's/^/      /'
    fi
}

# A user's shell: an empty home and XDG folders, a folder of its own with a content/ that must not be
# played (it does not even load), nothing of the build's environment.
mkdir -p "$work/home" "$work/xdg/data" "$work/xdg/config" "$work/xdg/cache" "$work/xdg/runtime" \
  "$work/elsewhere/content"
chmod 700 "$work/xdg/runtime"
echo '{ "not": "a shop" ' >"$work/elsewhere/content/shop.json"
as_user() {
    (cd "$work/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg/data" \
        XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache" \
        XDG_RUNTIME_DIR="$work/xdg/runtime" LC_ALL=C.UTF-8 "$@")
}

cmake --install "$build" --strip --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix" # a relocated install finds its own content all the same
prefix="$work/prefix"
app="org.smithyard.Smithyard"

echo "== the installed files"
for file in bin/smithyard bin/smithyard-window share/smithyard/content/shop.json \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/48x48/apps/smithyard.png share/icons/hicolor/256x256/apps/smithyard.png \
    share/man/man6/smithyard.6.gz share/man/man6/smithyard-run.6.gz share/man/man6/smithyard-play.6.gz \
    share/man/man6/smithyard-sweep.6.gz share/man/man6/smithyard-payback.6.gz \
    share/man/man6/smithyard-window.6.gz share/bash-completion/completions/smithyard \
    share/bash-completion/completions/smithyard-window share/doc/smithyard/copyright \
    share/doc/smithyard/changelog.gz; do
    check "$file" test -s "$prefix/$file"
done
version_of_program() { as_user "$prefix/bin/smithyard" --version | sed -n 's/^smithyard \([^ ]*\) .*/\1/p'; }
check "the changelog and the man pages are of this version" bash -c "
    zcat '$prefix/share/doc/smithyard/changelog.gz' | head -n 1 | grep -q '^smithyard ($(version_of_program))' &&
    zcat '$prefix/share/man/man6/smithyard.6.gz' | grep -q '^\.TH .*\"smithyard $(version_of_program)\"'"
check "the programs are stripped" bash -c "! file '$prefix/bin/smithyard' '$prefix/bin/smithyard-window' | grep -q 'not stripped'"

echo "== playing the installed game"
version_says_installed() {
    local out
    out="$(as_user "$prefix/bin/smithyard" --version)"
    grep -Eq '^smithyard [0-9]+\.[0-9]+\.[0-9]+ \(commit [0-9a-f]{12}(, modified)?\)$' <<<"$out" &&
        grep -qx "content: $prefix/share/smithyard/content/shop.json (installed)" <<<"$out"
}
check "--version names the commit and the installed content" version_says_installed
check "run --minutes 1" as_user "$prefix/bin/smithyard" run --minutes 1 --quiet
check "the save went to XDG_DATA_HOME" test -s "$work/xdg/data/smithyard/save.sqlite"
play_under_xvfb() { # xvfb-run -a can lose the race for a display number to another X server starting
    local try out
    for try in 1 2 3; do
        if out="$(as_user xvfb-run -a -s "-screen 0 1080x1920x24" "$@" 2>&1)"; then return 0; fi
        grep -q "Xvfb failed to start" <<<"$out" || break
    done
    printf '%s\n' "$out"
    return 1
}
check "play --frames 60 under Xvfb" play_under_xvfb "$prefix/bin/smithyard" play --frames 60 \
    --screenshot "$work/shot.png"
check "the screenshot was written" test -s "$work/shot.png"

no_content_is_exit_3() { # COMMAND...: the programs alone, without their share/, refuse to play
    local status=0 out
    out="$(as_user "$work/bare/bin/smithyard" "$@" 2>&1)" || status=$?
    [[ $status == 3 ]] && grep -q "no shop content found" <<<"$out"
}
mkdir -p "$work/bare/bin"
cp "$prefix/bin/smithyard" "$prefix/bin/smithyard-window" "$work/bare/bin/"
check "no content: run exits 3" no_content_is_exit_3 run --minutes 1
check "no content: play exits 3" no_content_is_exit_3 play --frames 1
check "no content: --scene still plays" as_user "$work/bare/bin/smithyard" run --minutes 1 --quiet \
    --scene "$source_dir/content/shop.json" --save "$work/bare.sqlite"

echo "== the build's version"
header_says() { # TREE TEXT...: the header cmake/BuildVersion.cmake writes for TREE holds every TEXT
    local tree="$1" text
    shift
    cmake -DSOURCE_DIR="$tree" -DOUTPUT="$work/BuildVersion.h" -DVERSION=9.8.7 \
        -P "$source_dir/cmake/BuildVersion.cmake"
    for text in "$@"; do
        grep -qF "$text" "$work/BuildVersion.h" || { cat "$work/BuildVersion.h"; return 1; }
    done
}
mkdir -p "$work/tree"
echo one >"$work/tree/file"
git -C "$work/tree" init -q && git -C "$work/tree" add file &&
    git -C "$work/tree" -c user.name=t -c user.email=t@t commit -qm one
commit="$(git -C "$work/tree" rev-parse --short=12 HEAD)"
check "a clean tree: its commit" header_says "$work/tree" '"9.8.7"' "\"$commit\"" "MODIFIED 0"
echo two >"$work/tree/file"
check "a changed tree: modified" header_says "$work/tree" "\"$commit\"" "MODIFIED 1"
rm -rf "$work/tree/.git"
check "a tree without git: commit unknown" header_says "$work/tree" '"unknown"' "MODIFIED 0"

echo "== desktop entry, metadata, man pages"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$app.desktop"
check "the desktop entry runs smithyard play" grep -qx "Exec=smithyard play" "$prefix/share/applications/$app.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app.metainfo.xml"
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$prefix"
for page in "$prefix"/share/man/man6/*.6.gz; do
    check "man -l $(basename "$page")" bash -c "out=\$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l '$page' 2>&1 >/dev/null) && [[ -z \$out ]] && LC_ALL=C.UTF-8 MANWIDTH=100 man -l '$page' | grep -q '^SYNOPSIS'"
done

# Every option a command's help lists, and no other, in its man page and its completion.
options_of() { # COMMAND...: the long options that `smithyard COMMAND --help` lists, sorted
    as_user "$prefix/bin/smithyard" "$@" --help | grep -oE -- '^ +--[a-z][a-z-]*' | tr -d ' ' | sort -u
}
man_options() { # PAGE: the options that head a paragraph of its OPTIONS section
    zcat "$1" | awk '/^\.SH/ { in_options = ($2 == "OPTIONS") } in_options && tagged { print } { tagged = /^\.TP/ }' |
        sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | grep -v -- '^--help$' | sort -u
}
completion_options() { # COMMAND WORD...: what completing "--" after them offers
    bash -c "source '$prefix/share/bash-completion/completions/smithyard'
             COMP_WORDS=(smithyard $* --); COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1)); _smithyard
             printf '%s\n' \"\${COMPREPLY[@]}\"" | grep -v -- '^--help$' | sort -u
}
same_options() { # COMMAND PAGE
    local command="$1" page="$2"
    [[ $(options_of $command | wc -l) -gt 5 ]] || { echo "the help of $command lists no options"; return 1; }
    diff <(options_of $command) <(man_options "$prefix/share/man/man6/$page") &&
        diff <(options_of $command) <(completion_options $command)
}
check "run: help, man page and completion agree" same_options run smithyard-run.6.gz
check "play: help, man page and completion agree" same_options play smithyard-play.6.gz
check "payback: help, man page and completion agree" same_options payback smithyard-payback.6.gz
check "sweep merge: help and completion agree" diff <(options_of sweep merge) <(completion_options sweep merge)
sweep_agrees() { # sweep's man page also holds merge's options, all of which sweep has too
    diff <(options_of sweep) <(man_options "$prefix/share/man/man6/smithyard-sweep.6.gz") &&
        diff <(options_of sweep) <(completion_options sweep | grep -- '^--')
}
check "sweep: help, man page and completion agree" sweep_agrees
completes() { # EXPECTED WORD...: completing the last word offers exactly EXPECTED
    local expected="$1"
    shift
    local got
    got="$(bash -c "source '$prefix/share/bash-completion/completions/smithyard'
                    COMP_WORDS=(smithyard $*); COMP_CWORD=\$((\${#COMP_WORDS[@]} - 1)); _smithyard
                    printf '%s\\n' \"\${COMPREPLY[@]}\"" | sort | xargs)"
    [[ "$got" == "$expected" ]] || { echo "completing '$*' offered '$got', not '$expected'"; return 1; }
}
check "completion: a command" completes "payback play" p
check "completion: a persona" completes "tapper" run --persona t
check "completion: sweep merge" completes "merge" sweep m

echo "== the Debian package"
deb="$(ls "$build"/smithyard_*.deb 2>/dev/null | head -n 1 || true)"
check "the .deb was built" test -n "$deb"
if [[ -n "$deb" ]]; then
    check "its name is smithyard_VERSION_ARCH.deb" bash -c "[[ '$(basename "$deb")' =~ ^smithyard_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]]"
    depends="$(dpkg-deb -f "$deb" Depends)"
    for needed in libsdl2 libsqlite3 libfmt libepoxy libstdc++6 libc6 fonts-dejavu-core libgl1; do
        check "it depends on $needed" grep -q "$needed" <<<"$depends"
    done
    if [[ $(id -u) != 0 ]]; then
        echo "skip  installing the .deb: that needs root"
    elif dpkg-query -W -f='${Status}' smithyard 2>/dev/null | grep -q "install ok installed"; then
        echo "skip  installing the .deb: a smithyard package is installed here already, and stays"
    else
        installed_package=1
        check "apt-get install ./$(basename "$deb")" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
        check "the installed package runs --minutes 1" as_user /usr/bin/smithyard run --minutes 1 --quiet \
            --save "$work/deb.sqlite"
        check "it finds its content under /usr/share" bash -c "/usr/bin/smithyard --version | grep -qx 'content: /usr/share/smithyard/content/shop.json (installed)'"
        dpkg-query -L smithyard >"$work/deb-files" 2>/dev/null || true
        check "apt-get purge smithyard" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq smithyard
        purged_cleanly() {
            ! dpkg-query -W -f='${Status}' smithyard 2>/dev/null | grep -q installed || return 1
            local left=0
            while read -r path; do
                [[ -f "$path" || -L "$path" ]] && { echo "left behind: $path"; left=1; }
            done <"$work/deb-files"
            [[ ! -e /usr/share/smithyard ]] || { echo "left behind: /usr/share/smithyard"; left=1; }
            return $left
        }
        check "the purge left no file of the package" purged_cleanly
    fi
fi

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
