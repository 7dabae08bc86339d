#!/usr/bin/env bash
# make check-package: the Debian packages as a packager and a user meet them.
#
# Two clones of the last commit each run `make package`, side by side, differing in everything a
# packager's machine may differ in that could reach the packages' bytes:
#
#                  first                        second
#   folder         WORK/first/kymalo            WORK/second/a/deeper/folder/kymalo-clone
#   umask          022                          002 (the clone's files group-writable too)
#   time zone      UTC                          UTC+14
#   locale         C.UTF-8                      C
#   build jobs     every core                   a quarter of them
#   HOME, PATH     their own                    their own, with one more folder in PATH
#   kernel         as it is                     address randomisation off, uname says 2.6
#   build options  parallel                     parallel, nocheck
#
# Their packages must be the same bytes; the first clone's are then checked (lintian, the
# program, its control fields and files, its manual pages), both clones' files and modes, and,
# in a bare Debian 12 made meanwhile by debootstrap, piuparts and a user's run of the program.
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

clone_and_package() {
  local dir=$1
  git clone -q --no-checkout "$project" "$dir" && git -C "$dir" checkout -q "$commit" \
    && env -u SOURCE_DATE_EPOCH make -C "$dir" --no-print-directory package
}
cores=$(nproc)
first=$work/first/kymalo
second=$work/second/a/deeper/folder/kymalo-clone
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
    bash -c "$(declare -f clone_and_package); clone_and_package \"\$1\"" clone_and_package "$second"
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

checks=(reproducible nocheck deb-umask-022 deb-umask-002 program lintian man-pages piuparts chroot-run)
if [ -n "$built" ]; then
  run reproducible bash "$here/check-reproducible.sh" "$first" "$second" &
  run nocheck nocheck &
  run deb-umask-022 bash "$here/check-deb.sh" "$first/build-package" "$first" &
  run deb-umask-002 bash "$here/check-deb.sh" "$second/build-package" "$second" &
  run program bash "$here/check-program.sh" "$first/build-package" "$first" &
  run lintian bash "$here/check-lintian.sh" "$first/build-package" "$first" &
  run man-pages man_pages "$first/build-package" &
  if [ -n "$as_root" ]; then
    wait "$chroot_job"
    if [ "$(cat "$logs/chroot.status")" = 0 ]; then
      run piuparts bash "$here/check-piuparts.sh" "$work/chroot" "$first/build-package" "$first" "$work/piuparts" &
      run chroot-run bash "$here/check-chroot-run.sh" "$work/chroot" "$first/build-package" "$first" \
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
    echo "FAIL: $name (make package in that clone)"
    failed=$((failed + 1))
  fi
done
for name in "${checks[@]}"; do
  if [ -z "$as_root" ] && { [ "$name" = piuparts ] || [ "$name" = chroot-run ]; }; then
    echo "SKIP: $name (needs root, for debootstrap and chroot)"
    skipped=$((skipped + 1))
    continue
  fi
  if [ "$name" = piuparts ] || [ "$name" = chroot-run ]; then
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

echo "check-package: the packages of ${commit:0:12} are in $first/build-package; logs in $logs"
echo "check-package: $(( $(date +%s) - started )) s"
if [ "$skipped" -gt 0 ]; then
  echo "check-package: $passed passed, $failed failed, $skipped skipped"
else
  echo "check-package: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
