find_package(GTest REQUIRED)

# One test program per directory under tests/, named after its path
# (tests/models/common -> test_models_common), so the suite mirrors the tree.
function(kest_add_test_dirs root)
  # Test programs are built lighter than the libraries they check: without
  # optimisation and with line tables only (enough for stack traces), which
  # halves the suite's compile time; their work is in the libraries, which
  # keep the build type's flags.
  set(test_flags -O0 -g1)
  # The test framework's headers take about as long to compile as a test
  # source itself: a build without a compiler cache (CI, a fresh clone)
  # compiles them once per program instead. With a cache (which would not
  # store sources using a precompiled header) every source includes them.
  # The mocking headers stay out: two sources use them, and every source
  # would load them with the header.
  set(test_pch "")
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(test_pch <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstring>
      <functional> <map> <memory> <set> <sstream> <string> <utility> <vector>)
  endif()
  # Shared fixtures (tests/support) are linked into every test program; those
  # free of the test framework are kest_testargs already.
  file(GLOB_RECURSE support_srcs CONFIGURE_DEPENDS ${root}/support/*.cpp)
  get_target_property(args_srcs kest_testargs SOURCES)
  list(TRANSFORM args_srcs PREPEND ${CMAKE_SOURCE_DIR}/)
  list(REMOVE_ITEM support_srcs ${args_srcs})
  if(support_srcs)
    add_library(kest_testsupport STATIC ${support_srcs})
    target_include_directories(kest_testsupport PUBLIC ${root} ${KESTHOST_INTERNAL_DIRS})
    target_link_libraries(kest_testsupport PUBLIC kest_testargs GTest::gtest GTest::gmock)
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
  # The programs share one precompiled header: the first one's.
  set(pch_owner "")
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
    if(test_pch AND pch_owner)
      target_precompile_headers(${name} REUSE_FROM ${pch_owner})
    elseif(test_pch)
      target_precompile_headers(${name} PRIVATE ${test_pch})
      set(pch_owner ${name})
    endif()
    target_link_libraries(${name} PRIVATE ${support} kestlink_static GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE KEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KEST_PLUGIN_PATH="$<TARGET_FILE:kestlink>" KESTRUN_PATH="$<TARGET_FILE:kestrun>"
      KEST_RXR_LIBRARY_PATH="$<TARGET_FILE:kestrxr>")
    add_dependencies(${name} kestlink kestrun kestrxr)
    # Each program runs whole as one CTest test: a process per test case
    # would cost more in start-up (loading, relocating, and under the
    # sanitizers setting up their runtime) than the cases themselves take.
    # The test framework's own output names each case that fails; to run one
    # case, pass the program --gtest_filter. Every case starts from the
    # host's clean state (see support/host_fixture).
    add_test(NAME ${name} COMMAND ${name})
    # The scaling tests time their own work: they run with nothing else of
    # the suite beside them.
    set(serial "")
    if(rel STREQUAL "bench")
      set(serial RUN_SERIAL TRUE)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200 ${serial})
  endforeach()
endfunction()
