#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sweep this build writes is, byte for byte, the one recorded from the x86-64 build (whose
# results the x87 itself confirms, value by value): a machine with no other build to compare with,
# a Debian build machine of any processor, checks its own bits this way.
#   sweep_as_recorded.sh RECORDED_SHA256 [EMULATOR...] MODEL_SWEEP
# When the model's results change on purpose, and the sweep still agrees with the x87 and MPFR,
# record the new one: build/tests/model_sweep write | sha256sum | cut -d ' ' -f 1 >tests/model/sweep.sha256
set -euo pipefail
recorded=$(cat "$1")
shift
written=$("$@" write | sha256sum | cut -d ' ' -f 1)
if [ "$written" = "$recorded" ]; then
  echo "the sweep written here is the recorded one, $recorded"
  exit 0
fi
echo "the sweep written here has the SHA-256 $written, not the recorded $recorded:"
echo "its values differ from the x86-64 build's; the sweep checked against another build (make test-cpus,"
echo "or -DKYMALO_REFERENCE_BUILD) says which, and MPFR which side is right"
exit 1
