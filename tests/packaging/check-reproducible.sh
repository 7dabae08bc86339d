#!/usr/bin/env bash
# Packaging one build twice gives the same bytes, because every time stamp in the package is one
# chosen time and none is the clock's: the ar members, every tar member, the gzip headers (which
# hold no time at all). That time is SOURCE_DATE_EPOCH when it is given, the last commit's time in
# a clone, and the date of the newest changelog entry in a tree without history.
# Usage: check-reproducible.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 source=$3
source "$(dirname "$0")/package.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A gzip header (file $1, named $2 in messages) holds no name and no time; with a third argument,
# it also says the data was packed with the best compression, as Debian wants for documentation.
gzip_header_has_no_time() {
  local bytes
  read -r -a bytes <<<"$(head -c 10 "$1" | od -An -tu1)"
  [ "${bytes[0]} ${bytes[1]}" = "31 139" ] || fail "$2 is not gzip data"
  (( (bytes[3] & 8) == 0 )) || fail "$2 keeps a file name in its gzip header"
  (( bytes[4] + bytes[5] + bytes[6] + bytes[7] == 0 )) || fail "$2 keeps a time in its gzip header"
  [ -z "${3:-}" ] || [ "${bytes[8]}" -eq 2 ] || fail "$2 is not compressed with gzip -9"
}
# Every time stamp in the package $2 is $1 (seconds since 1970).
all_times_are() {
  local epoch=$1 package=$2 work=$scratch/look
  local stamp
  stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  rm -rf "$work" && mkdir -p "$work/data"
  # An ar header is 60 bytes: the name in 16, then the time in 12; the size comes at 48, in 10.
  local offset=8 total header name time size
  total=$(stat -c %s "$package")
  while [ "$offset" -lt "$total" ]; do
    header=$(dd if="$package" iflag=skip_bytes,count_bytes skip="$offset" count=60 status=none)
    name=${header:0:16} time=${header:16:12} size=${header:48:10}
    name=${name%%/*} name=${name%% *} time=${time// /} size=${size// /}
    [ "$time" = "$epoch" ] || fail "the ar member $name is dated $time, not $epoch"
    offset=$((offset + 60 + size + size % 2))
  done
  for member in $(ar t "$package"); do
    ar p "$package" "$member" >"$work/$member"
    case "$member" in
      *.tar.*)
        case "$member" in *.gz) gzip_header_has_no_time "$work/$member" "$member" ;; esac
        local dated
        dated=$(tar --list --verbose --full-time --utc -f "$work/$member" | awk -v s="$stamp" '$4 " " $5 != s')
        [ -z "$dated" ] || fail "members of $member are not dated $stamp:"$'\n'"$dated"
        ;;
    esac
  done
  dpkg-deb -x "$package" "$work/data"
  while IFS= read -r -d '' compressed; do
    gzip_header_has_no_time "$compressed" "${compressed#"$work/data/"}" best
  done < <(find "$work/data" -name '*.gz' -print0)
}

last_commit=
if command -v git >/dev/null 2>&1; then
  last_commit=$(git -C "$source" log -1 --format=%ct 2>/dev/null || true)
fi
newest_entry=$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Timestamp)

make_package "$scratch/first"
first=$package
if [ -n "$last_commit" ]; then
  all_times_are "$last_commit" "$first"
  echo "a packaging in a clone: every time stamp is the last commit's, $last_commit"
else
  all_times_are "$newest_entry" "$first"
  echo "a packaging without history: every time stamp is the newest changelog entry's, $newest_entry"
fi
# The second packaging falls in another second of the clock, so that any time stamp it took from
# the clock would differ.
sleep 1
make_package "$scratch/second"
cmp "$first" "$package" || fail "two packagings of one build differ"
echo "two packagings of one build are the same bytes"

make_package "$scratch/no-history" -D CPACK_KYMALO_GIT=
all_times_are "$newest_entry" "$package"
echo "without git: every time stamp is the newest changelog entry's, $newest_entry"

given=1000000000
SOURCE_DATE_EPOCH=$given make_package "$scratch/given"
all_times_are "$given" "$package"
echo "SOURCE_DATE_EPOCH=$given given: every time stamp is $given"
