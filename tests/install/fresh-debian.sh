#!/usr/bin/env bash
# The Debian package on a fresh Debian 12: a minimal bookworm made with debootstrap in a throwaway folder,
# the .deb installed there with apt-get (which brings its dependencies, and nothing else is there), the
# installed game played headless and in a window under Xvfb, then purged, leaving none of its files.
# Needs root and Debian's mirror; not part of CI (it downloads about 150 packages).
#   tests/install/fresh-debian.sh build-release/smithyard_0.1.0_amd64.deb
set -euo pipefail
deb="$(realpath "${1:?usage: tests/install/fresh-debian.sh PACKAGE.deb}")"
root="$(mktemp -d)"
chmod 755 "$root" # apt downloads as its own user
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
chroot "$root" bash -euo pipefail -c "
    export DEBIAN_FRONTEND=noninteractive HOME=/tmp/home
    mkdir -p \$HOME && cd /tmp
    apt-get update -qq
    apt-get install -y -qq ./$(basename "$deb") >/dev/null
    smithyard --version
    smithyard run --minutes 1 --quiet >/dev/null && echo 'ok    run --minutes 1'
    apt-get install -y -qq xvfb xauth >/dev/null
    xvfb-run -a -s '-screen 0 1080x1920x24' smithyard play --frames 60 --screenshot shot.png >/dev/null 2>&1
    test -s shot.png && echo 'ok    play --frames 60 under Xvfb'
    dpkg-query -L smithyard >files
    apt-get purge -y -qq smithyard >/dev/null 2>&1
    left=0
    while read -r path; do if [[ -f \$path ]]; then echo \"left behind: \$path\"; left=1; fi; done <files
    [[ \$left == 0 ]] && echo 'ok    purged, no file left'
"
