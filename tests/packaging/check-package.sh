#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make check-package: the Debian packages as a packager and a user meet them.
#
# Two clones of the last commit are built side by side: the first by `make package`, the second as
# a packager builds a Debian package, with dpkg-buildpackage in a plain clone (which makes the
# source package with dpkg-source -b from the files git checked out, and nothing else). The two
# differ in everything a packager's machine may differ in that could reach the packages' bytes:
#
#                  first                        second
#   how            make package                 dpkg-buildpackage in the clone
#   folder         WORK/first/kymalo            WORK/second/a/deeper/folder/kymalo-clone
#   umask          022                          002 (the clone's files group-writable too)
#   clock          as it is                     400 days ahead (faketime)
#   time zone      UTC                          UTC+14
#   locale         C.UTF-8                      C
#   build jobs     every core                   a quarter of them
#   HOME, PATH     their own                    their own, with one more folder in PATH
#   kernel         as it is                     address randomisation off, uname says 2.6
#   build options  parallel                     parallel, nocheck
#
# Their binary packages must be the same bytes, and their source packages hold the same files;
# the first clone's are then checked (lintian, the program, its control fields and files, its
# manual pages), both clones' files and modes, and, in a bare Debian 12 made meanwhile by
# debootstrap, piuparts, the package's autopkgtest and a user's run of the program.
# Ends with a line "N passed, N failed"; the logs stay in WORK/logs.
# Usage: tests/packaging/check-package.sh WORK_DIR BUILD_DIR     (from make check-package)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
work=$1 build=$2
started=$(date +%s)
rm -rf --one-file-system "$work" && mkdir -p "$work/logs" || exit 1
work=$(cd "$work" && pwd)
logs=$work/logs
reference=$(cd "$build" && pwd)/kymalo

commit=$(git -C "$project" rev-parse HEAD) || { echo "check-package: $project is not a git clone" >&2; exit 1; }
if [ -n "$(git -C "$project" status --porcelain --untracked-files=no)" ]; then
  echo "check-package: the working tree has uncommitted changes; this checks the last commit, ${commit:0:12}"
fi

# Runs one check, its output into logs/NAME.log and its exit status into logs/NAME.status.
run() {
  local name=$1 status=0
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
}

as_root=yes
[ "$(id -u)" -eq 0 ] || as_root=
if [ -n "$as_root" ]; then
  run chroot bash "$here/make-chroot.sh" "$work/chroot" &
  chroot_job=$!
fi

clone() {
  git clone -q --no-checkout "$project" "$1" && git -C "$1" checkout -q "$commit"
}
clone_and_package() {
  clone "$1" && env -u SOURCE_DATE_EPOCH make -C "$1" --no-print-directory package
}
# dpkg-buildpackage leaves the packages beside the clone. The clock runs 400 days ahead for every
# program of the build; the files' times are the kernel's, so make still sees them in order.
clone_and_build_as_packager() {
  clone "$1" && (cd "$1" && env -u SOURCE_DATE_EPOCH FAKETIME_DONT_FAKE_MONOTONIC=1 \
                   faketime -f +400d dpkg-buildpackage -us -uc)
}
cores=$(nproc)
first=$work/first/kymalo
first_out=$first/build-package
second=$work/second/a/deeper/folder/kymalo-clone
second_out=$work/second/a/deeper/folder
mkdir -p "$work/first/home" "$work/second/home" "$work/second/bin"
(
  umask 022
  export TZ=UTC0 LC_ALL=C.UTF-8 LANG=C.UTF-8 HOME=$work/first/home DEB_BUILD_OPTIONS=parallel=$cores
  run build-first clone_and_package "$first"
) &
first_job=$!
(
  umask 002
  export TZ=KYM-14 LC_ALL=C LANG=C HOME=$work/second/home PATH=$work/second/bin:$PATH \
         DEB_BUILD_OPTIONS="nocheck parallel=$(( cores > 4 ? cores / 4 : 1 ))"
  export project commit
  run build-second setarch "$(uname -m)" --addr-no-randomize --uname-2.6 \
    bash -c "$(declare -f clone clone_and_build_as_packager); clone_and_build_as_packager \"\$1\"" \
    clone_and_build_as_packager "$second"
) &
second_job=$!
wait "$first_job" "$second_job"

built=yes
for name in build-first build-second; do
  [ "$(cat "$logs/$name.status")" = 0 ] || built=
done

man_pages() {
  local out=$1 root
  root=$(mktemp -d)
  dpkg-deb -x "$out"/kymalo_*.deb "$root" || return 1
  bash "$here/check-man.sh" "$project/README.md" "$root/usr/share/man/man1/kymalo.1.gz" \
    "$root/usr/share/man/fr/man1/kymalo.1.gz"
  local status=$?
  rm -rf "$root"
  return "$status"
}

# The build-time tests ran in the first build, and nocheck left them out of the second.
nocheck() {
  local ran='ctest --output-on-failure -L package-build' passed='100% tests passed, 0 tests failed out of [0-9]+'
  grep -qE "^\s*$ran" "$logs/build-first.log" && grep -qE "^$passed" "$logs/build-first.log" \
    || { echo "FAIL: dh_auto_test did not run the tests labelled package-build, or not all passed"; return 1; }
  ! grep -E "^\s*$ran" "$logs/build-second.log" \
    || { echo "FAIL: DEB_BUILD_OPTIONS=nocheck did not leave out the tests above"; return 1; }
  echo "dh_auto_test runs the tests a build machine can run: $(grep -oE "^$passed" "$logs/build-first.log");"
  echo "nocheck leaves them out"
}

in_chroot=(piuparts autopkgtest chroot-run)
checks=(reproducible nocheck deb-umask-022 deb-umask-002 program lintian man-pages "${in_chroot[@]}")
if [ -n "$built" ]; then
  run reproducible bash "$here/check-reproducible.sh" "$first_out" "$first" "$second_out" "$second" "$commit" &
  run nocheck nocheck &
  run deb-umask-022 bash "$here/check-deb.sh" "$first_out" "$first" &
  run deb-umask-002 bash "$here/check-deb.sh" "$second_out" "$second" &
  run program bash "$here/check-program.sh" "$first_out" "$first" &
  run lintian bash "$here/check-lintian.sh" "$first_out" "$first" &
  run man-pages man_pages "$first_out" &
  if [ -n "$as_root" ]; then
    wait "$chroot_job"
    if [ "$(cat "$logs/chroot.status")" = 0 ]; then
      run piuparts bash "$here/check-piuparts.sh" "$work/chroot" "$first_out" "$first" "$work/piuparts" &
      run autopkgtest bash "$here/check-autopkgtest.sh" "$work/chroot" "$first_out" "$first" "$work/autopkgtest" &
      run chroot-run bash "$here/check-chroot-run.sh" "$work/chroot" "$first_out" "$first" \
        "$reference" "$work/run" &
    fi
  fi
  wait
else
  [ -z "$as_root" ] || wait "$chroot_job"
fi

passed=0 failed=0 skipped=0
report() {
  local name=$1
  echo "== $name"
  [ -f "$logs/$name.log" ] && sed 's/^/   /' "$logs/$name.log"
}
for name in build-first build-second; do
  if [ "$(cat "$logs/$name.status")" != 0 ]; then
    echo "== $name: the last lines of $logs/$name.log"
    tail -n 40 "$logs/$name.log" | sed 's/^/   /'
    echo "FAIL: $name (the packages' build in that clone)"
    failed=$((failed + 1))
  fi
done
for name in "${checks[@]}"; do
  needs_chroot=
  case " ${in_chroot[*]} " in *" $name "*) needs_chroot=yes ;; esac
  if [ -z "$as_root" ] && [ -n "$needs_chroot" ]; then
    echo "SKIP: $name (needs root, for debootstrap and chroot)"
    skipped=$((skipped + 1))
    continue
  fi
  if [ -n "$needs_chroot" ]; then
    if [ "$(cat "$logs/chroot.status" 2>/dev/null)" != 0 ]; then
      report chroot
      echo "FAIL: $name (no bare bookworm to run it in)"
      failed=$((failed + 1))
      continue
    fi
  fi
  if [ ! -f "$logs/$name.status" ]; then
    echo "FAIL: $name (no packages to check)"
    failed=$((failed + 1))
  elif [ "$(cat "$logs/$name.status")" = 0 ]; then
    report "$name"
    echo "PASS: $name"
    passed=$((passed + 1))
  else
    report "$name"
    echo "FAIL: $name"
    failed=$((failed + 1))
  fi
done

echo "check-package: the packages of ${commit:0:12} are in $first_out; logs in $logs"
echo "check-package: $(( $(date +%s) - started )) s"
if [ "$skipped" -gt 0 ]; then
  echo "check-package: $passed passed, $failed failed, $skipped skipped"
else
  echo "check-package: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
