# SPDX-License-Identifier: GPL-3.0-or-later
# Whether the program holds up in a classroom and on machines other than ours: random input, a
# lesson's worth of ticks, other locales, scales and fonts, no display, nothing written or sent, and
# memcheck's view of the memory.

# The monkey's seeds, one test each so that they run side by side. This list is the only one: the
# monkey's default run is made of it too.
set(KYMALO_MONKEY_SEEDS 1 20240917 12648430 3141592653)
list(LENGTH KYMALO_MONKEY_SEEDS KYMALO_MONKEY_SEED_COUNT)
list(TRANSFORM KYMALO_MONKEY_SEEDS APPEND u OUTPUT_VARIABLE KYMALO_MONKEY_SEED_LIST)
list(JOIN KYMALO_MONKEY_SEED_LIST ", " KYMALO_MONKEY_SEED_LIST)
configure_file(ui/monkey_seeds.h.in generated/monkey_seeds.h @ONLY)
kymalo_window_test_program(monkey_test)
target_include_directories(monkey_test PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(KYMALO_MONKEY_TESTS monkey_test_replay)
add_test(NAME monkey_test_replay COMMAND monkey_test sameSeedGivesTheSameRun)
foreach(seed ${KYMALO_MONKEY_SEEDS})
  add_test(NAME monkey_test_seed_${seed} COMMAND monkey_test "randomInputKeepsTheWindowConsistent:seed ${seed}")
  list(APPEND KYMALO_MONKEY_TESTS monkey_test_seed_${seed})
endforeach()
set_tests_properties(${KYMALO_MONKEY_TESTS} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")
kymalo_ui_test(soak_test)
set_tests_properties(${KYMALO_MONKEY_TESTS} soak_test PROPERTIES LABELS reliability TIMEOUT 900)

# The window under other environments. Each run names what it must find: the decimal separator of
# the locale, the device pixel ratio of the screen, the font that is hidden.
kymalo_window_test_program(environment_test)
set(KYMALO_NO_FREESANS_CONFIG ${CMAKE_CURRENT_SOURCE_DIR}/env/no_freesans.conf)
# Runs both the window's checks and the real program under one environment: NAME, then assignments.
function(kymalo_environment_case name)
  # The machine's own locale must not show through where a case sets only LANG.
  set(unset_locale "LC_NUMERIC=unset:;LANGUAGE=unset:")
  if(NOT "${ARGN}" MATCHES "LC_ALL=")
    list(APPEND unset_locale "LC_ALL=unset:")
  endif()
  add_test(NAME environment_${name} COMMAND environment_test)
  set(tests environment_${name})
  # The real program, run by a script that reads what it says on a Linux desktop; a window program
  # of Windows says nothing on stderr.
  if(NOT WIN32)
    add_test(NAME program_runs_${name}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh runs $<TARGET_FILE:kymalo>)
    list(APPEND tests program_runs_${name})
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "${KYMALO_PLAIN_ENVIRONMENT};${ARGN}"
    ENVIRONMENT_MODIFICATION "${unset_locale}"
    LABELS environment)
endfunction()

# Windows takes its locale from the user's settings, not from these variables, and has none of the
# fonts the cases below hide; under Wine its preferred font, Microsoft Sans Serif, is missing
# (it is not free): the window makes do with Wine's Tahoma, at every scale.
if(WIN32)
  set(missing_font "KYMALO_MISSING_FONT=Microsoft Sans Serif")
  kymalo_environment_case(wine ${missing_font})
  kymalo_environment_case(wine_scale_1_5 QT_SCALE_FACTOR=1.5 KYMALO_EXPECTED_SCALE=1.5 ${missing_font})
  kymalo_environment_case(wine_scale_2 QT_SCALE_FACTOR=2 KYMALO_EXPECTED_SCALE=2 ${missing_font})
  return()
endif()
# Qt reads a locale from these variables with data of its own, so no locale needs to be generated.
kymalo_environment_case(unknown_locale LANG=xx_YY KYMALO_EXPECTED_DECIMAL_POINT=. KYMALO_EXPECTED_GROUP_SEPARATOR=,)
kymalo_environment_case(c_locale LC_ALL=C KYMALO_EXPECTED_DECIMAL_POINT=. KYMALO_EXPECTED_GROUP_SEPARATOR=,)
kymalo_environment_case(english_locale LC_ALL=en_US.UTF-8 KYMALO_EXPECTED_DECIMAL_POINT=.
                        KYMALO_EXPECTED_GROUP_SEPARATOR=,)
kymalo_environment_case(french_locale LC_ALL=fr_FR.UTF-8 KYMALO_EXPECTED_DECIMAL_POINT=,
                        KYMALO_EXPECTED_GROUP_SEPARATOR=U+202F)
kymalo_environment_case(scale_1_5 LC_ALL=C.UTF-8 QT_SCALE_FACTOR=1.5 KYMALO_EXPECTED_SCALE=1.5)
kymalo_environment_case(scale_2 LC_ALL=C.UTF-8 QT_SCALE_FACTOR=2 KYMALO_EXPECTED_SCALE=2)
# Arabic regional settings have digits, a minus and separators of their own: only the separators
# may show.
kymalo_environment_case(arabic_locale LC_ALL=ar_EG.UTF-8 KYMALO_EXPECTED_DECIMAL_POINT=U+066B
                        KYMALO_EXPECTED_GROUP_SEPARATOR=U+066C)
# The package depends on FreeSans: a machine without it has lost a part of the program, and hears so.
kymalo_environment_case(without_freesans LC_ALL=C.UTF-8 FONTCONFIG_FILE=${KYMALO_NO_FREESANS_CONFIG}
                        KYMALO_MISSING_FONT=FreeSans
                        "KYMALO_EXPECTED_MESSAGE=^kymalo: the font FreeSans was not found: the texts are drawn in [^ ].* instead\\. Install the package fonts-freefont-ttf\\.$")
# Without any font every text is empty boxes; the program still runs, and says why.
add_test(NAME program_runs_without_fonts
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh runs $<TARGET_FILE:kymalo>)
set_tests_properties(program_runs_without_fonts PROPERTIES
  ENVIRONMENT "${KYMALO_PLAIN_ENVIRONMENT};LC_ALL=C.UTF-8;FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/env/no_fonts.conf;KYMALO_EXPECTED_MESSAGE=^kymalo: no font was found, so every text of the window shows as empty boxes\\. Install the package fonts-freefont-ttf"
  LABELS environment)

add_test(NAME program_without_display
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh no-display $<TARGET_FILE:kymalo>)
add_test(NAME program_display_unanswered
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh unanswered-display $<TARGET_FILE:kymalo>)
add_test(NAME program_without_display_plugin
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh no-plugin $<TARGET_FILE:kymalo>)
set_tests_properties(program_without_display program_display_unanswered program_without_display_plugin
                     PROPERTIES LABELS environment)
# What the program will not start with, each said in one line of what is wrong and what to do, with
# exit status 1: the expected line (an extended regular expression), then env's arguments.
function(kymalo_refusal name message)
  add_test(NAME program_refuses_${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh refuses $<TARGET_FILE:kymalo> ${ARGN})
  set_tests_properties(program_refuses_${name} PROPERTIES
    ENVIRONMENT "LC_ALL=C.UTF-8;KYMALO_EXPECTED_MESSAGE=${message}" LABELS environment TIMEOUT 180)
endfunction()
set(KYMALO_NO_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE)
set(KYMALO_NO_DISPLAY_SET "^kymalo: cannot show the window: no display is set \\(DISPLAY is")
set(KYMALO_NO_DISPLAY_SET_REMEDY "\\. Start Kymalo from a desktop session, or set DISPLAY to the X display to use\\.$")
kymalo_refusal(display_unset "${KYMALO_NO_DISPLAY_SET} unset\\)${KYMALO_NO_DISPLAY_SET_REMEDY}"
  ${KYMALO_NO_DISPLAY} -u QT_QPA_PLATFORM)
kymalo_refusal(display_empty "${KYMALO_NO_DISPLAY_SET} empty\\)${KYMALO_NO_DISPLAY_SET_REMEDY}"
  ${KYMALO_NO_DISPLAY} -u QT_QPA_PLATFORM DISPLAY=)
# A list of display systems, each of which fails in words of its own: one cause, one remedy.
kymalo_refusal(wayland_then_x11_without_display "${KYMALO_NO_DISPLAY_SET} unset\\)${KYMALO_NO_DISPLAY_SET_REMEDY}"
  ${KYMALO_NO_DISPLAY} "QT_QPA_PLATFORM=wayland\;xcb")
kymalo_refusal(x11_then_wayland_without_display "${KYMALO_NO_DISPLAY_SET} unset\\)${KYMALO_NO_DISPLAY_SET_REMEDY}"
  ${KYMALO_NO_DISPLAY} "QT_QPA_PLATFORM=xcb\;wayland")
foreach(case "not_a_name|foo" "screen_not_a_number|:0.x" "no_number|host:")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 display)
  string(REPLACE "." "\\." pattern "${display}")
  kymalo_refusal(display_${name}
    "^kymalo: cannot show the window: DISPLAY is \"${pattern}\", which is not the name of an X display\\. Set DISPLAY to the X display to use, in the form :0 or host:0\\.0\\.$"
    -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=${display})
endforeach()
# A display system that starts and finds no screen.
kymalo_refusal(framebuffer_missing
  "^kymalo: cannot show the window: the display system \"linuxfb\" found no screen \\(Failed to open framebuffer /nonexistent/fb0 \\(No such file or directory\\)\\)\\. Set QT_QPA_PLATFORM to one that has a screen here: xcb for X11, wayland for a Wayland desktop\\.$"
  ${KYMALO_NO_DISPLAY} QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0)
# Scales Qt would take, and show nothing at, or no window: the range's ends in scale_factor_test,
# the program's refusal here.
kymalo_ui_test(scale_factor_test)
set_tests_properties(scale_factor_test PROPERTIES LABELS environment)
set(KYMALO_SCALE_REMEDY "\\. Set it to a number from 1 to 8, written with a point \\(1\\.5 shows the window half as large again\\), or unset it\\.$")
foreach(case "zero|0" "negative|-1" "absurd|1e9" "below_one|0.75")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 scale)
  string(REPLACE "." "\\." pattern "${scale}")
  kymalo_refusal(scale_${name}
    "^kymalo: cannot show the window: QT_SCALE_FACTOR is \"${pattern}\", and the window is shown only at scales from 1 to 8${KYMALO_SCALE_REMEDY}"
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=${scale})
endforeach()
kymalo_refusal(scale_with_a_comma
  "^kymalo: cannot show the window: QT_SCALE_FACTOR is \"1,5\", which is not a number${KYMALO_SCALE_REMEDY}"
  QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1,5)
# Displays that take connections and never answer, and one that answers only late: the program
# must give up on the first two within seconds, and wait for the third.
foreach(kind x11 wayland)
  add_test(NAME program_display_silent_${kind}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh silent-display $<TARGET_FILE:kymalo> ${kind})
endforeach()
add_test(NAME program_display_slow_x11
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/run_program.sh slow-display $<TARGET_FILE:kymalo>)
set_tests_properties(program_display_silent_x11 program_display_silent_wayland program_display_slow_x11
                     PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" SKIP_RETURN_CODE 77 LABELS environment TIMEOUT 180)
# A display that answers, and something else in the way: the X11 plugin, the screen, the display
# going away while the program runs. Under the sanitizer build too, where a report fails the test.
set(KYMALO_XCB_PLUGIN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
foreach(case plugin-needs-missing-library plugin-damaged screen-8-bit screen-15-bit screen-16-bit
             display-lost display-lost-mid-write)
  add_test(NAME program_on_x_display_${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/on_x_display.sh $<TARGET_FILE:kymalo>
                   ${KYMALO_XCB_PLUGIN} ${case})
  set_tests_properties(program_on_x_display_${case} PROPERTIES SKIP_RETURN_CODE 77 LABELS environment TIMEOUT 120)
endforeach()

find_program(KYMALO_STRACE strace)
if(KYMALO_STRACE)
  add_test(NAME nothing_written COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/nothing_written.sh $<TARGET_FILE:kymalo>)
  add_test(NAME nothing_written_x11
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/nothing_written.sh $<TARGET_FILE:kymalo> x11)
  set_tests_properties(nothing_written nothing_written_x11 PROPERTIES SKIP_RETURN_CODE 77 LABELS environment)
endif()

kymalo_ui_test(runtime_directory_test)
# The desktop's URL opener, started with the environment the program was given.
kymalo_ui_test(url_opener_test)
set_tests_properties(runtime_directory_test url_opener_test PROPERTIES LABELS environment)
# No runtime directory that Qt takes, each way it can be so, and each way the program can end: Qt's
# own would stay behind.
if(KYMALO_STRACE)
  foreach(case unset another-users mode-0777 missing)
    foreach(way closed terminated hangup hangup-ignored display-lost)
      add_test(NAME nothing_left_behind_runtime_${case}_${way}
               COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/env/runtime_directory.sh $<TARGET_FILE:kymalo> ${case} ${way})
      set_tests_properties(nothing_left_behind_runtime_${case}_${way} PROPERTIES
        SKIP_RETURN_CODE 77 LABELS environment TIMEOUT 180)
    endforeach()
  endforeach()
endif()

# An X session without a D-Bus session bus gains none from the program, whichever way it lacks one;
# a session that has one, named or at the user bus's socket, still reads the program's accessible tree.
foreach(case no-variable empty-variable bus-not-a-socket)
  add_test(NAME nothing_left_behind_${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/nothing_left_behind.sh $<TARGET_FILE:kymalo> ${case})
  set_tests_properties(nothing_left_behind_${case} PROPERTIES SKIP_RETURN_CODE 77 LABELS environment)
endforeach()
foreach(mode run-session user-bus)
  add_test(NAME accessible_on_session_bus_${mode}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/accessible_on_session_bus.sh $<TARGET_FILE:kymalo> ${mode})
  set_tests_properties(accessible_on_session_bus_${mode} PROPERTIES SKIP_RETURN_CODE 77 LABELS environment)
endforeach()

# memcheck cannot run what AddressSanitizer has built, and sees nothing there that ASan does not.
find_program(KYMALO_VALGRIND valgrind)
if(KYMALO_VALGRIND AND NOT KYMALO_SANITIZE)
  set(KYMALO_MEMCHECK bash ${CMAKE_CURRENT_SOURCE_DIR}/env/memcheck.sh)
  set(KYMALO_MEMCHECK_SUPPRESSIONS ${CMAKE_CURRENT_SOURCE_DIR}/valgrind.supp)
  add_test(NAME memcheck_model_tests
           COMMAND ${KYMALO_MEMCHECK} ${KYMALO_MEMCHECK_SUPPRESSIONS} $<TARGET_FILE:model_tests>)
  add_test(NAME memcheck_window_test
           COMMAND ${KYMALO_MEMCHECK} ${KYMALO_MEMCHECK_SUPPRESSIONS} $<TARGET_FILE:window_test>)
  add_test(NAME memcheck_monkey_test
           COMMAND ${KYMALO_MEMCHECK} ${KYMALO_MEMCHECK_SUPPRESSIONS} $<TARGET_FILE:monkey_test>
                   randomInputKeepsTheWindowConsistent)
  set_tests_properties(memcheck_model_tests memcheck_window_test memcheck_monkey_test PROPERTIES
    LABELS valgrind
    TIMEOUT 600
    ENVIRONMENT "${KYMALO_PLAIN_ENVIRONMENT};LC_ALL=C.UTF-8;LANG=C.UTF-8;KYMALO_MONKEY_SEED=1;KYMALO_MONKEY_EVENTS=2000")
endif()
