#!/usr/bin/env bash
# debian_mirror (scripts/common.sh) read against apt configurations of each kind: each case is a folder
# with an etc/apt and, where apt-get update has run, a lists folder, and the mirror expected (or "none").
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
unset DEBIAN_MIRROR
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0 cases=0

# check NAME EXPECTED: runs debian_mirror on the case in $work/NAME.
check() {
    local name="$1" expected="$2" got
    got="$(APT_DIR="$work/$name/etc" APT_LISTS="$work/$name/lists" debian_mirror)" || got=none
    cases=$((cases + 1))
    if [ "$got" != "$expected" ]; then
        echo "FAIL $name: got '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

# put NAME FILE TEXT: writes TEXT into a case's file (under etc/ or lists/).
put() {
    mkdir -p "$(dirname "$work/$1/$2")"
    printf '%s\n' "$3" >"$work/$1/$2"
}

put oneline etc/sources.list '# a comment
deb [arch=amd64 signed-by=/usr/share/keyrings/x.gpg] http://ftp.school.example/debian/ bookworm main
deb-src http://ftp.school.example/debian bookworm main'
check oneline http://ftp.school.example/debian

put security-first etc/sources.list.d/debian.sources 'Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb deb-src
# a comment between the fields
URIs: http://proxy.school.example:3142/debian
Suites: trixie trixie-updates
Components: main'
check security-first http://proxy.school.example:3142/debian

put disabled etc/sources.list.d/debian.sources 'Types: deb
URIs: http://old.example/debian
Suites: bookworm
Enabled: no

Types: deb
URIs: http://new.example/debian
Suites: bookworm'
check disabled http://new.example/debian

put ubuntu etc/sources.list.d/ubuntu.sources 'Types: deb
URIs: http://archive.ubuntu.example/ubuntu/
Suites: noble noble-updates
Components: main'
check ubuntu none

# After apt-get update the release file decides, whatever the suite is called.
put released etc/sources.list 'deb http://other.example/ubuntu jammy main
deb http://user:secret@mirror.example/debian/ stable main'
put released lists/other.example_ubuntu_dists_jammy_InRelease 'Origin: Ubuntu'
put released lists/mirror.example_debian_dists_stable_InRelease 'Origin: Debian'
check released http://user:secret@mirror.example/debian

put deb-src-only etc/sources.list 'deb-src http://src.example/debian bookworm main'
check deb-src-only none

mkdir -p "$work/empty/etc"
check empty none

DEBIAN_MIRROR=http://given.example/debian/ check ubuntu http://given.example/debian

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
