#!/usr/bin/env bash
# Runs a test program under memcheck; any error that memcheck finds fails the test.
#   memcheck.sh [--memcheck-verdict-only] SUPPRESSIONS PROGRAM [ARGUMENTS...]
# --memcheck-verdict-only: the program's own verdict does not count, only memcheck's. For the model's
# tests: memcheck computes the x87 80-bit long double at 64-bit precision, so the model's extended
# results, which those tests check to the last bit, come out differently under it.
set -u
own_verdict=1
if [ "${1-}" = --memcheck-verdict-only ]; then
  own_verdict=0
  shift
fi
suppressions=$1
shift

memcheck_found=99
valgrind --tool=memcheck --error-exitcode=$memcheck_found --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --suppressions="$suppressions" --gen-suppressions=all -q "$@"
status=$?
if [ "$status" -eq "$memcheck_found" ]; then
  echo "FAIL: memcheck found errors (above)"
  exit 1
fi
if [ "$own_verdict" -eq 1 ] && [ "$status" -ne 0 ]; then
  echo "FAIL: the program failed under memcheck, with status $status"
  exit 1
fi
echo "memcheck found nothing"
