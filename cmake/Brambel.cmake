# Helpers shared by every folder's CMakeLists.txt.

set(BRAMBEL_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports -Wrestrict inside libstdc++'s own std::string concatenation at -O2 (a known false
# positive of the inlined memcpy), which would stop every optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND BRAMBEL_WARNINGS -Wno-restrict)
endif()

if(BRAMBEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(BRAMBEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRAMBEL_FUZZ needs clang: configure with CXX=clang++ CC=clang")
  endif()
  # Coverage instrumentation for every library, so the fuzzer sees the readers' branches.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Each library target exposes only its own headers, under the path they have in the repository:
# the build tree holds, per target, include/<target>/<folder>/<header>, a link to the header in
# the source folder. A target sees "platform/base/cp1252.h" only when it links platform_base, so an
# include of a layer that is not linked fails to compile.
function(brambel_expose_headers name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  if(NOT ARG_HEADERS)
    # The folder's headers and those of its subfolders (track/view/operations).
    file(GLOB ARG_HEADERS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  endif()
  file(REMOVE_RECURSE ${root}) # headers that went are no longer offered
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(subfolder ${root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${subfolder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# brambel_library(<name> SOURCES ... [HEADERS ...] [DEPS ...] [PUBLIC_DEPS ...]): one static
# library per folder (two where a folder has a Qt part). DEPS are linked privately; PUBLIC_DEPS are
# those that the target's own headers include, which whoever links the target needs too. HEADERS
# are the headers it offers (default: every header of the folder).
function(brambel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  brambel_expose_headers(${name} HEADERS ${ARG_HEADERS})
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS})
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# The leak check's settings of every test run.
set(BRAMBEL_TEST_LEAK_ENV
  "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")

# A GoogleTest program in tests/ that finds the shipped data (BRAMBEL_DATA_DIR) and the sources.
function(brambel_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    BRAMBEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    BRAMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
endfunction()

# brambel_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program whose cases CTest runs one by one.
# Tests find the shipped data through BRAMBEL_DATA_DIR and run without a display.
function(brambel_test name)
  if(NOT BRAMBEL_TESTS)
    return()
  endif()
  brambel_test_program(${name} ${ARGN})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;${BRAMBEL_TEST_LEAK_ENV}"
    TEST_PREFIX "${name}.")
endfunction()

# brambel_gl_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program that draws with OpenGL. CTest
# runs it once, on a virtual X display (xvfb-run) where there is one; its cases skip themselves
# when no GL context can be made, so a machine without GL still passes.
function(brambel_gl_test name)
  if(NOT BRAMBEL_TESTS)
    return()
  endif()
  brambel_test_program(${name} ${ARGN})
  find_program(BRAMBEL_XVFB_RUN xvfb-run)
  if(BRAMBEL_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${BRAMBEL_XVFB_RUN} -a $<TARGET_FILE:${name}>)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>)
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${platform};${BRAMBEL_TEST_LEAK_ENV}"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# brambel_bench(<name> SOURCES ... [DEPS ...]): a Google Benchmark program in bench/.
function(brambel_bench name)
  if(NOT BRAMBEL_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE BRAMBEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  brambel_expose_headers(${name}) # the benchmarks' shared inputs, "bench/bench_support.h"
endfunction()

# brambel_fuzz(<name> SOURCES ... [DEPS ...]): a libFuzzer target, built only with BRAMBEL_FUZZ.
function(brambel_fuzz name)
  if(NOT BRAMBEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
