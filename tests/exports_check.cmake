# Checks the dynamic symbols LIB defines (see cli.cmake).
execute_process(COMMAND ${NM} -D --defined-only ${LIB} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
set(required
  orvdll_kestlink_init orvdll_kestlink_unload orvdll_kestlink_version
  orvdll_kestlink_interface orvdll_kestlink_identity kestlink_autoload kestlink_autounload
  KESTType2TypeString KESTBLK_Create KESTBLK_BASE_CREATE_F KESTBLK_BASE_DESTROY_F
  KESTBLK_SETDIR_F KESTBLK_SETDEFAULTUNITS_F KESTBLK_CREATEPORTS_F
  NUV_MOTOR_REG_MTHDS_F NUV_LYX_REG_MTHDS_F NUV_VALVE_REG_MTHDS_F
  NUV_TURBINE_REG_MTHDS_F
  _ZN12NUVKESTBlockC1EPcS0_S0_ _ZTV12NUVKESTBlock
  _ZTV14KESTBlkFactory _ZTV16KESTModelLibrary
  NUV_PUMP_BASE_CREATE NUV_PUMP_REG_MTHDS_F
  NUV_STREAM_REG_MTHDS_F nuv_stream_reg_mthds nuv_stream_create_c nuv_stream_destroy_c
  NUV_STREAM_BASE_CREATE
  NUV_TRADP_REG_MTHDS_F nuv_tradp_reg_mthds nuv_tradp_create_c
  NUV_HUMID_REG_MTHDS_F nuv_humid_reg_mthds nuv_humid_create_c
  NUV_FLANGE_REG_MTHDS_F nuv_flange_reg_mthds nuv_flange_create_c)
foreach(s IN LISTS required)
  if(NOT syms MATCHES " ${s}\n")
    message(FATAL_ERROR "${s} is not exported")
  endif()
endforeach()
set(internal
  kestblk_base_create kestblk_base_destroy kestblk_setdir kestblk_fstr_to_cstr
  kestmdl_create kestblk_create_prepare KESTTypeString2Type KESTType2Description
  kest_new_factory kestblk_units_install KESTBLK_CreatePorts create_wrappers EOMixerFact
  KESTBLK_BuildPorts KESTBLK_MapPortIncidence kestblk_port_compare KESTBLK_AddVarsToPort
  KESTBLK_CreateComponentList kestblk_port_component kestblk_component_index
  nuv_motor_read_cfg nuv_motor_create_cfg nuv_motor_destroy nuv_motor_build nuv_motor_init
  nuv_motor_init_work nuv_motor_mdl
  nuv_pump_build nuv_pump_mdl nuv_pump_destroy
  nuv_humid_read_cfg nuv_humid_create_cfg nuv_humid_destroy nuv_humid_build nuv_humid_mdl
  nuv_humid_init
  nuv_valve_read_cfg nuv_valve_create_cfg nuv_valve_destroy nuv_valve_build nuv_valve_init
  nuv_valve_init_work nuv_valve_mdl
  nuv_flange_read_cfg nuv_flange_create_cfg nuv_flange_destroy nuv_flange_build nuv_flange_init
  nuv_flange_mdl)
foreach(s IN LISTS internal)
  if(syms MATCHES "${s}")
    message(FATAL_ERROR "internal routine ${s} is exported")
  endif()
endforeach()
