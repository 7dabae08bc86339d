# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests, run under Wine (the toolchain's emulator). Wine's window tests time
# out when several run at once, so each runs alone; the model's run side by side.
get_property(kymalo_window_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${kymalo_window_tests} PROPERTIES RUN_SERIAL ON)

# The link as it reaches the Windows shell, on Qt's Windows platform.
kymalo_window_test_program(shell_execute_test)
add_test(NAME shell_execute_test COMMAND shell_execute_test)
set_tests_properties(shell_execute_test PROPERTIES RUN_SERIAL ON
  ENVIRONMENT "QT_QPA_PLATFORM=windows;LC_ALL=C.UTF-8;LANG=C.UTF-8")
