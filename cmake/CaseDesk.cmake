# Shared build rules: warnings, hardening, sanitizers and the helpers every folder uses.

set(CASEDESK_SANITIZE "" CACHE STRING "Sanitizers for the whole build, e.g. address,undefined")

add_library(casedesk_options INTERFACE)
target_compile_options(casedesk_options INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Werror=format-security)
target_compile_definitions(casedesk_options INTERFACE QT_NO_FOREACH)
target_compile_options(casedesk_options INTERFACE
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong>)
target_link_options(casedesk_options INTERFACE -Wl,-z,relro -Wl,-z,now)
if(CASEDESK_SANITIZE)
  # Every finding stops the program. Optimised lightly and with line tables only: the reports
  # keep their file and line at a smaller build cost, and their debug sections are compressed, as
  # every test program carries its own copy of the libraries. The sanitizers take the place of
  # _FORTIFY_SOURCE, whose checked calls they would not see.
  target_compile_options(casedesk_options INTERFACE
    -fsanitize=${CASEDESK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1 -gz)
  target_link_options(casedesk_options INTERFACE -fsanitize=${CASEDESK_SANITIZE} -gz)
else()
  target_compile_definitions(casedesk_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

set(CASEDESK_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

# casedesk_library(<target> [WIDGETS] SOURCES ... [DEPS ...])
# A library is widget-free unless it says WIDGETS: the layering check (tests/checks) fails when a
# widget-free library links Qt Widgets or a widget library, or includes a header of a widget module.
function(casedesk_library target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CASEDESK_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC casedesk_options ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES CASEDESK_WIDGETS ${ARG_WIDGETS})
  set_property(GLOBAL APPEND PROPERTY CASEDESK_LIBRARIES ${target})
endfunction()

# casedesk_program(<target> OUTPUT <file name> SOURCES ... [DEPS ...] [SEARCHED_FIRST <Qt targets>])
# Every program carries the version note that GetFileVersionText reads back, and is one of the
# target `programs` (what `make run` builds: no test, no benchmark). SEARCHED_FIRST: the shared
# libraries most of the program's symbols come from, named before all the others (see below).
function(casedesk_program target)
  set_property(GLOBAL APPEND PROPERTY CASEDESK_PROGRAMS ${target})
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEPS;SEARCHED_FIRST" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${CASEDESK_BINARY_VERSION_NOTE})
  target_link_libraries(${target} PRIVATE casedesk_options ${ARG_DEPS})
  if(ARG_OUTPUT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # At start (-z now) the dynamic linker looks every symbol of every library up in the program's
  # libraries, in the order the program names them. Named first, the C and C++ runtimes and the Qt
  # libraries end most lookups after a handful of libraries instead of after sixty-odd. Not under
  # the sanitizers, whose runtime must be the first library.
  if(ARG_SEARCHED_FIRST AND NOT CASEDESK_SANITIZE)
    set(first "LINKER:--push-state,--no-as-needed" -l:libc.so.6 -lstdc++ -l:libm.so.6)
    foreach(library ${ARG_SEARCHED_FIRST})
      list(APPEND first "$<TARGET_LINKER_FILE:${library}>")
    endforeach()
    target_link_options(${target} PRIVATE ${first} "LINKER:--pop-state")
  endif()
endfunction()

# What a test under the sanitizers runs with (the programs it starts inherit it): leaks are
# checked, leaks inside system libraries are suppressed by tests/support/lsan.supp, and every
# finding fails the test with its stack.
set(CASEDESK_ASAN_OPTIONS "detect_leaks=1:check_initialization_order=1:strict_init_order=1")
set(CASEDESK_UBSAN_OPTIONS "halt_on_error=1:print_stacktrace=1")
set(CASEDESK_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=${CASEDESK_ASAN_OPTIONS}"
  "LSAN_OPTIONS=suppressions=${CASEDESK_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=${CASEDESK_UBSAN_OPTIONS}")

# A test that loads Qt WebEngine runs Chromium inside its process, and Chromium (a library we
# cannot mend, built without the sanitizers) frees objects through a pointer to a type of
# another size and leaves objects behind at exit. For such a test alone the size check of
# delete is off (ASan can suppress it by nothing narrower) and the leaks inside the engine's
# libraries are suppressed by tests/support/webengine-lsan.supp, on top of the common list.
# Every other check stays on.
set(CASEDESK_WEBENGINE_LSAN_SUPP ${CMAKE_BINARY_DIR}/webengine-lsan.supp)
file(READ ${CASEDESK_SOURCE_DIR}/tests/support/lsan.supp casedesk_common_supp)
file(READ ${CASEDESK_SOURCE_DIR}/tests/support/webengine-lsan.supp casedesk_webengine_supp)
file(CONFIGURE OUTPUT ${CASEDESK_WEBENGINE_LSAN_SUPP} CONTENT "${casedesk_common_supp}${casedesk_webengine_supp}"
  @ONLY)
set_property(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CASEDESK_SOURCE_DIR}/tests/support/lsan.supp ${CASEDESK_SOURCE_DIR}/tests/support/webengine-lsan.supp)
set(CASEDESK_WEBENGINE_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=${CASEDESK_ASAN_OPTIONS}:new_delete_type_mismatch=0"
  "LSAN_OPTIONS=suppressions=${CASEDESK_WEBENGINE_LSAN_SUPP}:print_suppressions=0"
  "UBSAN_OPTIONS=${CASEDESK_UBSAN_OPTIONS}")

# casedesk_test(<target> [WEBENGINE] SOURCES ... [DEPS ...] [LABELS unit|gui|e2e] [TIMEOUT s])
# One ctest entry per test program; the shared main creates the QApplication. WEBENGINE: the
# test loads Qt WebEngine (see above).
function(casedesk_test target)
  cmake_parse_arguments(ARG "WEBENGINE" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE casedesk_options casedesk_test_main ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${target} COMMAND ${target})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CASEDESK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;CASEDESK_SOURCE_DIR=${CASEDESK_SOURCE_DIR}")
  if(CASEDESK_SANITIZE AND ARG_WEBENGINE)
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT ${CASEDESK_WEBENGINE_SANITIZER_ENVIRONMENT})
  elseif(CASEDESK_SANITIZE)
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT ${CASEDESK_SANITIZER_ENVIRONMENT})
  endif()
endfunction()

# casedesk_bench(<target> SOURCES ... [DEPS ...])
# Not in a sanitizer build: its figures would mean nothing.
function(casedesk_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET benchmark::benchmark OR CASEDESK_SANITIZE)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE casedesk_options benchmark::benchmark ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The version note: a section of its own in every program, found by name in the ELF file.
set(CASEDESK_BINARY_VERSION_NOTE ${CMAKE_BINARY_DIR}/generated/version_note.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_note.cpp.in ${CASEDESK_BINARY_VERSION_NOTE} @ONLY)
