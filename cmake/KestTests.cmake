find_package(GTest REQUIRED)
include(GoogleTest)

# One test program per directory under tests/, named after its path
# (tests/models/common -> test_models_common), so the suite mirrors the tree.
function(kest_add_test_dirs root)
  # Test programs are built lighter than the libraries they check: little
  # optimisation and line tables only (enough for stack traces), which halves
  # the suite's compile time. The libraries keep the build type's flags.
  set(test_flags "$<$<CONFIG:RelWithDebInfo,Release>:-O1>" "$<$<CONFIG:RelWithDebInfo,Debug>:-g1>")
  # The test framework's headers take about as long to compile as a test
  # source itself: a build without a compiler cache (CI, a fresh clone)
  # compiles them once per program instead. With a cache (which would not
  # store sources using a precompiled header) every source includes them.
  set(test_pch "")
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(test_pch <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstdio> <cstring>
      <functional> <map> <memory> <set> <sstream> <string> <utility> <vector>)
  endif()
  # Shared fixtures (tests/support) are linked into every test program.
  file(GLOB_RECURSE support_srcs CONFIGURE_DEPENDS ${root}/support/*.cpp)
  if(support_srcs)
    add_library(kest_testsupport STATIC ${support_srcs})
    target_include_directories(kest_testsupport PUBLIC ${root} ${KESTHOST_INTERNAL_DIRS})
    target_link_libraries(kest_testsupport PUBLIC kestlink_static GTest::gtest GTest::gmock)
    target_compile_options(kest_testsupport PRIVATE ${test_flags})
    if(test_pch)
      target_precompile_headers(kest_testsupport PRIVATE ${test_pch})
    endif()
    set(support kest_testsupport)
  endif()
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS ${root}/*_test.cpp)
  set(dirs "")
  foreach(src ${all_tests})
    get_filename_component(dir ${src} DIRECTORY)
    # The host's tests sit in folders like the host's own, and make one program.
    string(REGEX REPLACE "^(${root}/host)/.*$" "\\1" dir "${dir}")
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(FILTER dirs EXCLUDE REGEX "/support$")
  foreach(dir ${dirs})
    file(RELATIVE_PATH rel ${root} ${dir})
    string(REPLACE "/" "_" name "test_${rel}")
    if(dir STREQUAL "${root}/host")
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    else()
      file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    endif()
    add_executable(${name} ${srcs})
    target_include_directories(${name} PRIVATE ${root} ${KESTHOST_INTERNAL_DIRS})
    target_compile_options(${name} PRIVATE ${test_flags})
    if(test_pch)
      target_precompile_headers(${name} PRIVATE ${test_pch})
    endif()
    target_link_libraries(${name} PRIVATE ${support} kestlink_static GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE KEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KEST_PLUGIN_PATH="$<TARGET_FILE:kestlink>" KESTRUN_PATH="$<TARGET_FILE:kestrun>"
      KEST_RXR_LIBRARY_PATH="$<TARGET_FILE:kestrxr>")
    add_dependencies(${name} kestlink kestrun kestrxr)
    # The scaling tests time their own work: each runs with nothing else
    # of the suite beside it.
    set(serial "")
    if(rel STREQUAL "bench")
      set(serial RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${serial})
  endforeach()
endfunction()
