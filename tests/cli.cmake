# Command-line checks of kestrun, run through tests/cli_check.cmake.
add_test(NAME kestrun_info
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun> -DARGS=info -DEXPECT_RC=0
          "-DEXPECT=KEST model library version 11\\.1;ORVBLKFACTORY +11\\.1;ORVBLKSUPPORT +11\\.0;ORVBLOCK +11\\.0;ORVDLL +11\\.0;ORVPIPE +3\\.0;Factories: 25;EOCSPLIT +KEST CSPLIT block create failure;EOSTRPRI +KEST StreamPrice block create failure;init: 0;unload: 0"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)
add_test(NAME kestrun_bad_plugin
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun> "-DARGS=info;--plugin;/nonexistent/libkestlink.so"
          -DEXPECT_RC=1 "-DEXPECT=cannot load plug-in /nonexistent/libkestlink.so"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)
add_test(NAME kestrun_plugin_without_entries
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun> "-DARGS=info;--plugin;$<TARGET_FILE:kesthost>"
          -DEXPECT_RC=1 "-DEXPECT=does not export orvdll_kestlink_init"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)
add_test(NAME kestrun_usage
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun> -DARGS=frobnicate -DEXPECT_RC=2
          "-DEXPECT=unknown command frobnicate;usage: kestrun info"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)

# The plug-in exports its entries and classes, and none of its internal
# routines.
find_program(KEST_NM nm)
if(KEST_NM)
  add_test(NAME kestlink_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${KEST_NM} -DLIB=$<TARGET_FILE:kestlink>
            -P ${CMAKE_CURRENT_SOURCE_DIR}/exports_check.cmake)
endif()

# Every example of every family in examples/types.txt is created, placed,
# initialised, evaluated, reported and destroyed with no live store
# allocation left.
file(STRINGS ${CMAKE_SOURCE_DIR}/examples/types.txt kest_example_types REGEX "^[a-z]")
foreach(entry IN LISTS kest_example_types)
  string(REGEX REPLACE "^([^ ]+) +([^ ]+).*$" "\\1;\\2" pair "${entry}")
  list(GET pair 0 folder)
  list(GET pair 1 type)
  # Families without a listing show their structure in the flowsheet dump.
  if(entry MATCHES " listing *$")
    set(structure "NUMBER OF NONZEROES")
  else()
    set(structure "nonzeroes [1-9]")
  endif()
  file(GLOB cfgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/${folder}/*.CFG)
  foreach(cfg IN LISTS cfgs)
    get_filename_component(model ${cfg} NAME_WE)
    add_test(NAME kestrun_create_${folder}_${model}
      COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
              "-DARGS=create;${type};${model};examples/${folder}"
              -DEXPECT_RC=0 "-DEXPECT=${structure};request 5: error flag 0;live allocations: 0"
              -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
endforeach()
