# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests, run under Wine (the toolchain's emulator). Wine's window tests time
# out when several run at once, so each runs alone; the model's run side by side.
get_property(kymalo_window_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${kymalo_window_tests} PROPERTIES RUN_SERIAL ON)
