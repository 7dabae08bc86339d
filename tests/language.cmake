# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's own texts are French whatever the locale the program starts under: a French one, an English
# and a German one (Qt has a catalogue for each), and the C locale. Each run sets only what it
# names; the machine's own locale does not show through.
kymalo_window_test_program(qt_texts_test)
function(kymalo_language_case name)
  add_test(NAME qt_texts_${name} COMMAND qt_texts_test)
  set(unset_locale "LC_MESSAGES=unset:;LC_NUMERIC=unset:;LANGUAGE=unset:")
  if(NOT "${ARGN}" MATCHES "LC_ALL=")
    list(APPEND unset_locale "LC_ALL=unset:")
  endif()
  set_tests_properties(qt_texts_${name} PROPERTIES
    ENVIRONMENT "${KYMALO_PLAIN_ENVIRONMENT};${ARGN}"
    ENVIRONMENT_MODIFICATION "${unset_locale}"
    LABELS environment)
endfunction()

kymalo_language_case(french_locale LC_ALL=fr_FR.UTF-8)
kymalo_language_case(english_locale LANG=en_US.UTF-8)
kymalo_language_case(german_locale LANG=de_DE.UTF-8)
kymalo_language_case(c_locale LANG=C)
