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

# A furnace block needs the external furnace model: with the stand-in model
# library it lives through every request and leaves nothing behind; without it
# the create proxy reports the missing routine and the factory its failure.
add_test(NAME kestrun_create_spyro_with_model
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
          "-DARGS=create;eospyro;FURNACE1;--model-lib;$<TARGET_FILE:kest_furnace_model>"
          -DEXPECT_RC=0 "-DEXPECT=B1\\.BLK\\.FIRED_DUTY;request 5: error flag 0;request 4: error flag 0;request 2: error flag 0;request 3: error flag 0;request 6: error flag 0;SPYRO TEST FURNACE  DUTY BALANCE;live allocations: 0"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)
add_test(NAME kestrun_create_spyro_without_model
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun> "-DARGS=create;eospyro;FURNACE1"
          -DEXPECT_RC=1 "-DEXPECT= SPYRO CREATE_CFG NOT FOUND \n;no block: EOSPYRO block create failure;live allocations: 0"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)
add_test(NAME kestrun_model_lib_missing
  COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
          "-DARGS=create;eospyro;FURNACE1;--model-lib;/nonexistent/libfurnace.so"
          -DEXPECT_RC=1 "-DEXPECT=cannot open model library /nonexistent/libfurnace.so"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake)

# The plug-in exports its entries and classes, and none of its internal
# routines.
find_program(KEST_NM nm)
if(KEST_NM)
  add_test(NAME kestlink_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${KEST_NM} -DLIB=$<TARGET_FILE:kestlink>
            -P ${CMAKE_CURRENT_SOURCE_DIR}/exports_check.cmake)
  # The host's data and routines an external furnace model works with.
  add_test(NAME kesthost_furnace_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${KEST_NM} -DLIB=$<TARGET_FILE:kesthost>
            "-DREQUIRED=FEREXEC_REINIT;DMS_EOSPYRO;DMS_FPFNDC;DMS_DOCALL"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/symbols_check.cmake)
endif()

# Every example of every family in examples/types.txt is created, placed,
# fed on its inlet ports, initialised, pre-solved, evaluated, reported and
# destroyed with no live store allocation left.
file(STRINGS ${CMAKE_SOURCE_DIR}/examples/types.txt kest_example_types REGEX "^[a-z]")
foreach(entry IN LISTS kest_example_types)
  string(REGEX REPLACE "^([^ ]+) +([^ ]+) *(.*)$" "\\1;\\2;\\3" pair "${entry}")
  list(GET pair 0 folder)
  list(GET pair 1 type)
  list(GET pair 2 shows)
  if(shows STREQUAL "")
    set(shows "NUMBER OF NONZEROES")
  endif()
  file(GLOB cfgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/${folder}/*.CFG)
  foreach(cfg IN LISTS cfgs)
    get_filename_component(model ${cfg} NAME_WE)
    # Every port gets its component list: no example may report a component
    # it cannot look up, and only the flange, whose outlet names its
    # components in no form a list can take, may report one it cannot
    # extract from a name.
    set(dir examples/${folder})
    set(forbid "Unable to find component index")
    if(NOT folder STREQUAL "flange")
      list(APPEND forbid "Unable to extract component name")
    endif()
    # The kinetic reactor is handed the configuration's path; a count box or
    # a structure it did not generate must not show.
    if(type STREQUAL "eorxr")
      set(dir examples/${folder}/${model})
      list(APPEND forbid "does not equal calculated" "NOT generated\\. ")
    endif()
    add_test(NAME kestrun_create_${folder}_${model}
      COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
              "-DARGS=create;${type};${model};${dir}"
              -DEXPECT_RC=0 "-DEXPECT=${shows};request 5: error flag 0;request 4: error flag 0;live allocations: 0"
              "-DFORBID=${forbid}"
              -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
endforeach()

# The mixer's init starts from the feed the driver gives its inlets (inlet k
# 10k moles): the outlet flow it writes is their sum over the file's inlets.
file(GLOB kest_mixer_cfgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/mixer/*.CFG)
foreach(cfg IN LISTS kest_mixer_cfgs)
  get_filename_component(model ${cfg} NAME_WE)
  file(STRINGS ${cfg} inlet_line REGEX "^INLET STREAMS *= *[0-9]+")
  string(REGEX REPLACE "^INLET STREAMS *= *([0-9]+).*$" "\\1" inlets "${inlet_line}")
  math(EXPR outlet_flow "5 * ${inlets} * (${inlets} + 1)")
  add_test(NAME kestrun_mixer_init_reads_feed_${model}
    COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
            "-DARGS=create;eomixer;${model};examples/mixer"
            -DEXPECT_RC=0 "-DEXPECT=B1\\.BLK\\.PROD_MOLES value=${outlet_flow} "
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endforeach()

# The analyzer's starting values from the driver's analysed stream (port 501:
# 10 moles at 100 and 50, equal fractions), by variable name: the stream's
# molecular weight, groups over weight percents, and a flash with free water
# (water second) that puts all the water in the water phase. The model
# comes before "|", the patterns are apart by "@".
set(kest_anlzr_values
  "VAPOUR|B1\\.BLK\\.MOLE_WT value=30\\.07 @B1\\.BLK\\.ANLZR_TEMP value=100 @B1\\.BLK\\.Z value=1 "
  "GROUPS|B1\\.BLK\\.SUM_WTPCT value=100 @B1\\.BLK\\.SUM_C1C2 value=31\\.087@B1\\.BLK\\.RATIO_C1C3 value=0\\.3638"
  "FREEWAT|B1\\.BLK\\.WATER_H2O value=1 @B1\\.BLK\\.LIQ_H2O value=0 @B1\\.BLK\\.WATER_MOLE_WT value=18\\.015 @B1\\.BLK\\.VAPOR_FRACTION value=0\\.37")
foreach(entry IN LISTS kest_anlzr_values)
  string(REPLACE "|" ";" parts "${entry}")
  string(REPLACE "@" ";" parts "${parts}")
  list(GET parts 0 model)
  list(REMOVE_AT parts 0)
  set(expect "${parts}")
  add_test(NAME kestrun_analyzer_init_values_${model}
    COMMAND ${CMAKE_COMMAND} -DCMD=$<TARGET_FILE:kestrun>
            "-DARGS=create;eoanlzr;${model};examples/analyzer"
            -DEXPECT_RC=0 "-DEXPECT=${expect}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_check.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endforeach()
