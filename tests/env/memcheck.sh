#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program under memcheck; any error that memcheck finds fails the test, and so does the
# program's own failure.
#   memcheck.sh SUPPRESSIONS PROGRAM [ARGUMENTS...]
set -u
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
if [ "$status" -ne 0 ]; then
  echo "FAIL: the program failed under memcheck, with status $status"
  exit 1
fi
echo "memcheck found nothing"
