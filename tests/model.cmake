# SPDX-License-Identifier: GPL-3.0-or-later
# The model's and the arithmetic's tests link those libraries alone: they must stand without Qt.
include(GoogleTest)
# Listing the tests takes CMake's 5 seconds at most, but under an emulator the first run may have
# to set the emulator up (Wine makes its prefix).
set(KYMALO_DISCOVERY_TIMEOUT 5)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(KYMALO_DISCOVERY_TIMEOUT 120)
endif()
add_executable(model_tests
  model/extended_constants_test.cpp
  model/wave_state_test.cpp
  model/wave_sampling_test.cpp)
target_link_libraries(model_tests PRIVATE kymalo_model kymalo_test_support kymalo_fp_rules kymalo_warnings
                      PkgConfig::MPFR PkgConfig::GMP GTest::gtest_main)
gtest_discover_tests(model_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${KYMALO_DISCOVERY_TIMEOUT}
                     PROPERTIES LABELS package-build)

# The correctly rounded sine against MPFR at high precision; where long double is the x87 format,
# every operation against the processor's.
# The table of the arithmetic's edge cases holds on every processor, and there against the x87 too.
add_executable(extended_tests model/extended_sine_test.cpp model/extended_boundaries_test.cpp)
if(KYMALO_LONG_DOUBLE_IS_EXTENDED)
  target_sources(extended_tests PRIVATE model/extended_test.cpp)
  target_compile_definitions(extended_tests PRIVATE KYMALO_X87_ORACLE)
endif()
target_link_libraries(extended_tests PRIVATE kymalo_model kymalo_test_support kymalo_fp_rules kymalo_warnings
                      PkgConfig::MPFR PkgConfig::GMP GTest::gtest_main)
gtest_discover_tests(extended_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${KYMALO_DISCOVERY_TIMEOUT}
                     PROPERTIES LABELS package-build)

# One seeded sweep of the clock, the period and both samplers, written by one computation of the
# model and checked bit for bit by another; MPFR settles any difference. Where long double is the
# x87 format, the processor's own arithmetic writes the sweep that this build checks.
add_executable(model_sweep model/model_sweep.cpp)
target_link_libraries(model_sweep PRIVATE kymalo_model kymalo_test_support kymalo_fp_rules kymalo_warnings
                      PkgConfig::MPFR PkgConfig::GMP)
set(KYMALO_SWEEP_AGREES ${CMAKE_CURRENT_SOURCE_DIR}/model/sweep_agrees.sh)
if(KYMALO_LONG_DOUBLE_IS_EXTENDED)
  target_compile_definitions(model_sweep PRIVATE KYMALO_X87_ORACLE)
  # A build for another system runs both sides under its emulator (Windows on x86-64, under Wine).
  add_test(NAME sweep_agrees_with_x87
           COMMAND bash ${KYMALO_SWEEP_AGREES} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:model_sweep> write-x87
                   -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:model_sweep> check)
  set_tests_properties(sweep_agrees_with_x87 PROPERTIES LABELS package-build)
endif()
add_test(NAME sweep_as_recorded
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/model/sweep_as_recorded.sh ${CMAKE_CURRENT_SOURCE_DIR}/model/sweep.sha256
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:model_sweep>)
set_tests_properties(sweep_as_recorded PROPERTIES LABELS package-build)
# Another build of this source, whose results this one's must match: the host's, for a build for
# another processor (whose programs run under the emulator), or the Release build, for the
# sanitizer build.
set(KYMALO_REFERENCE_BUILD "" CACHE PATH "Another build tree of Kymalo that this build's results must match")
# Both ways round, so that each build both writes the stream and reads it: on a processor of the
# other byte order, a writer or a reader that kept the machine's order would show here.
if(KYMALO_REFERENCE_BUILD)
  add_test(NAME sweep_agrees_with_reference
           COMMAND bash ${KYMALO_SWEEP_AGREES} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:model_sweep> write
                   -- ${KYMALO_REFERENCE_BUILD}/tests/model_sweep check)
  add_test(NAME reference_sweep_agrees_here
           COMMAND bash ${KYMALO_SWEEP_AGREES} ${KYMALO_REFERENCE_BUILD}/tests/model_sweep write
                   -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:model_sweep> check)
endif()

# Built for the web and run under node, a program reaches the machine's files and pipes only
# through node's own file system: the sweep writes its binary stream to standard output there.
if(EMSCRIPTEN)
  foreach(program model_tests extended_tests model_sweep)
    target_link_options(${program} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
  endforeach()
endif()
