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
  # Emulated, a suite takes several times as long.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 5")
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

# Programs the suites start as child processes. A cross build starts its own through the emulator
# (a launcher script that execs it, so signals reach the program) and the services of the build
# machine's default build, which is what a box would talk to over the network.
if(CMAKE_CROSSCOMPILING)
  set(LANTERNA_SERVICES_PROGRAM ${CMAKE_SOURCE_DIR}/build/default/server/lanterna-server CACHE FILEPATH
    "The build machine's lanterna-server, started by the suites that play against the services")
else()
  set(LANTERNA_SERVICES_PROGRAM $<TARGET_FILE:lanterna-server>)
endif()

# lanterna_program(VAR TARGET): the path a test starts TARGET by.
function(lanterna_program var target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    return()
  endif()
  set(launcher ${CMAKE_BINARY_DIR}/launchers/${target})
  get_property(made GLOBAL PROPERTY lanterna_launcher_${target})
  if(NOT made)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    file(GENERATE OUTPUT ${launcher} CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:${target}> \"$@\"\n"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set_property(GLOBAL PROPERTY lanterna_launcher_${target} TRUE)
  endif()
  set(${var} ${launcher} PARENT_SCOPE)
endfunction()

# lanterna_needs_services(TARGET): TARGET starts lanterna-server; a native build makes it first.
function(lanterna_needs_services target)
  if(TARGET lanterna-server)
    add_dependencies(${target} lanterna-server)
  endif()
endfunction()
