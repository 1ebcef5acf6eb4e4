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

# brambel_library(<name> SOURCES ... [DEPS ...]): one static library per folder.
function(brambel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# brambel_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program whose cases CTest runs one by one.
# Tests find the shipped data through BRAMBEL_DATA_DIR and run without a display.
function(brambel_test name)
  if(NOT BRAMBEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${BRAMBEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    BRAMBEL_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    BRAMBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1"
    TEST_PREFIX "${name}.")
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
