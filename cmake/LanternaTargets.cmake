# Helpers every folder uses to declare tests, benchmarks and fuzz targets.
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# Every test binary joins all_tests, so sanitizer variants can build just the tests; suites
# labelled "network" (real threads) also join tsan_tests.
add_custom_target(all_tests)
add_custom_target(tsan_tests)

# lanterna_add_test(NAME SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# One ctest entry per binary. Label "network" marks suites that also run under TSan.
function(lanterna_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_dependencies(all_tests ${name})
  if("network" IN_LIST T_LABELS)
    add_dependencies(tsan_tests ${name})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
    ENVIRONMENT "LANTERNA_ASSET_DIR=${LANTERNA_ASSET_DIR};LANTERNA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# lanterna_add_bench(NAME SOURCES ... LIBS ...): Google Benchmark binaries, never run by ctest.
function(lanterna_add_bench name)
  if(LANTERNA_TESTS_ONLY)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# lanterna_add_fuzzer(NAME SOURCES ... LIBS ... [SEEDS dir])
# With LANTERNA_FUZZ (clang): a libFuzzer binary. Otherwise a replay binary that feeds every
# file of the seed folder through the same entry point, run by ctest so the targets stay built
# and exercised under the sanitizer variants.
function(lanterna_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(LANTERNA_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
  else()
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
    add_dependencies(all_tests ${name})
    if(F_SEEDS)
      add_test(NAME ${name} COMMAND ${name} ${F_SEEDS})
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "fuzz")
  endif()
endfunction()

if(NOT LANTERNA_ASSET_DIR)
  set(LANTERNA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(lanterna_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
