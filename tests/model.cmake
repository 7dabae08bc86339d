# The model's tests link the model alone: it must stand without Qt. Where the other extended
# arithmetic is built too, the same tests run against it, their names prefixed with its name.
include(GoogleTest)
function(kymalo_model_tests name model prefix)
  add_executable(${name}
    model/wave_state_test.cpp
    model/wave_sampling_test.cpp)
  target_link_libraries(${name} PRIVATE ${model} kymalo_test_support kymalo_fp_rules GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${KYMALO_WARNINGS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${prefix}")
endfunction()
kymalo_model_tests(model_tests kymalo_model "")
if(KYMALO_OTHER_EXTENDED)
  kymalo_model_tests(model_tests_${KYMALO_OTHER_EXTENDED} kymalo_model_${KYMALO_OTHER_EXTENDED}
                     "${KYMALO_OTHER_EXTENDED}.")
endif()

# The correctly rounded sine against MPFR at high precision; where long double is the x87 format,
# the portable operations against the processor's.
add_executable(extended_tests model/extended_sine_test.cpp)
if(KYMALO_LONG_DOUBLE_IS_EXTENDED)
  target_sources(extended_tests PRIVATE model/portable_extended_test.cpp)
endif()
target_link_libraries(extended_tests PRIVATE ${KYMALO_PORTABLE_MODEL} kymalo_test_support kymalo_fp_rules
                      ${KYMALO_MPFR_LIBRARY} ${KYMALO_GMP_LIBRARY} GTest::gtest_main)
target_compile_options(extended_tests PRIVATE ${KYMALO_WARNINGS})
gtest_discover_tests(extended_tests DISCOVERY_MODE PRE_TEST)

# One seeded sweep of the clock, the period and both samplers, written by one build of the model and
# checked bit for bit by another; MPFR settles any difference.
function(kymalo_model_sweep name model)
  add_executable(${name} model/model_sweep.cpp)
  target_link_libraries(${name} PRIVATE ${model} kymalo_fp_rules ${KYMALO_MPFR_LIBRARY} ${KYMALO_GMP_LIBRARY})
  target_compile_options(${name} PRIVATE ${KYMALO_WARNINGS})
endfunction()
kymalo_model_sweep(model_sweep kymalo_model)
set(KYMALO_SWEEP_AGREES ${CMAKE_CURRENT_SOURCE_DIR}/model/sweep_agrees.sh)
if(KYMALO_OTHER_EXTENDED)
  kymalo_model_sweep(model_sweep_${KYMALO_OTHER_EXTENDED} kymalo_model_${KYMALO_OTHER_EXTENDED})
  add_test(NAME extended_arithmetics_agree
           COMMAND bash ${KYMALO_SWEEP_AGREES} $<TARGET_FILE:model_sweep> $<TARGET_FILE:model_sweep_${KYMALO_OTHER_EXTENDED}>)
endif()
# Another build of this source, whose results this one's must match: the host's, for a build for
# another processor (whose programs run under the emulator), or the Release build, for the
# sanitizer build with the other arithmetic.
set(KYMALO_REFERENCE_BUILD "" CACHE PATH "Another build tree of Kymalo that this build's results must match")
if(KYMALO_REFERENCE_BUILD)
  add_test(NAME sweep_agrees_with_reference
           COMMAND bash ${KYMALO_SWEEP_AGREES} ${KYMALO_REFERENCE_BUILD}/tests/model_sweep ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:model_sweep>)
endif()
