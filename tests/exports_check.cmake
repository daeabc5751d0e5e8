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
  NUV_MOTOR_REG_MTHDS_F NUV_LYX_REG_MTHDS_F NUV_VALVE_REG_MTHDS_F NUV_MEAS_REG_MTHDS_F
  NUV_TURBINE_REG_MTHDS_F
  _ZN12NUVKESTBlockC1EPcS0_S0_ _ZTV12NUVKESTBlock
  _ZTV14KESTBlkFactory _ZTV16KESTModelLibrary
  NUV_PUMP_BASE_CREATE NUV_PUMP_REG_MTHDS_F
  NUV_COMPR_BASE_CREATE NUV_COMPR_REG_MTHDS_F
  NUV_STREAM_REG_MTHDS_F nuv_stream_reg_mthds nuv_stream_create_c nuv_stream_destroy_c
  NUV_STREAM_BASE_CREATE
  NUV_TRADP_REG_MTHDS_F nuv_tradp_reg_mthds nuv_tradp_create_c
  NUV_HUMID_REG_MTHDS_F nuv_humid_reg_mthds nuv_humid_create_c
  NUV_SPYRO_REG_MTHDS_F nuv_spyro_reg_mthds nuv_spyro_create_c
  NUV_MSRC_REG_MTHDS_F nuv_msrc_reg_mthds nuv_msrc_create_c NUV_MSRC_BASE_CREATE
  NUV_CLCHNG_REG_MTHDS_F nuv_clchng_reg_mthds NUV_CLCHNG_BASE_CREATE
  NUV_TIER_REG_MTHDS_F nuv_tier_reg_mthds nuv_tier_create_c
  NUV_GLOBALPARAM_REG_MTHDS_F nuv_globalparam_reg_mthds NUV_GLOBALPARAM_BASE_CREATE
  NUV_STREAMPRICE_REG_MTHDS_F nuv_streamprice_reg_mthds NUV_STREAMPRICE_BASE_CREATE
  NUV_UTILITY_REG_MTHDS_F nuv_utility_reg_mthds NUV_UTILITY_BASE_CREATE
  NUV_MATH_REG_MTHDS_F nuv_math_reg_mthds nuv_math_create_c
  NUV_UAMTD_BASE_CREATE NUV_UAMTD_REG_MTHDS_F nuv_uamtd_reg_mthds nuv_uamtd_create_c
  NUV_SPLIT_REG_MTHDS_F nuv_split_reg_mthds nuv_split_create_c NUV_SPLIT_BASE_CREATE
  NUV_DUPL_REG_MTHDS_F nuv_dupl_reg_mthds NUV_DUPL_BASE_CREATE
  NUV_FLANGE_REG_MTHDS_F nuv_flange_reg_mthds nuv_flange_create_c
  NUV_CSPLT_BASE_CREATE NUV_CSPLIT_REG_MTHDS_F nuv_csplit_reg_mthds nuv_csplit_create_c
  NUV_PACDP_REG_MTHDS_F nuv_pacdp_reg_mthds nuv_pacdp_create_c
  NUV_XNT_REG_MTHDS_F nuv_xnt_reg_mthds nuv_xnt_create_c NUV_XNT_BASE_CREATE
  NUV_HTXCH_BASE_CREATE NUV_HTXCH_REG_MTHDS_F nuv_htxch_reg_mthds
  NUV_RVPINI NUV_FLSHPTINI NUV_ASSAYINI
  NUV_COL_REG_MTHDS_F nuv_col_reg_mthds NUV_COL_BASE_CREATE
  NUV_CMAP_BASE_CREATE NUV_CMAPOPT_CHK NUV_CMAP_SPARSENET NUV_CMAP_ATOMCHK
  NUV_CMAP_REG_MTHDS_F nuv_cmap_reg_mthds nuv_cmap_create_c
  NUV_REQUIL_BASE_CREATE NUV_REQUIL_REG_MTHDS_F nuv_requil_reg_mthds
  NUV_RXR_REG_MTHDS_F nuv_rxr_reg_mthds nuv_rxr_create_c)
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
  nuv_compr_build nuv_compr_mdl nuv_compr_destroy nuv_compr_build_cpratio nuv_compr_build_zavg
  nuv_ccomp_read_cfg nuv_ccomp_build
  nuv_humid_read_cfg nuv_humid_create_cfg nuv_humid_destroy nuv_humid_build nuv_humid_mdl
  nuv_humid_init
  nuv_valve_read_cfg nuv_valve_create_cfg nuv_valve_destroy nuv_valve_build nuv_valve_init
  nuv_valve_init_work nuv_valve_mdl
  nuv_spyro_create_cfg_proxy nuv_spyro_init_proxy nuv_spyro_mdl_proxy nuv_spyro_destroy_proxy
  nuv_msrc_read_cfg nuv_msrc_build nuv_msrc_create_cfg nuv_msrc_destroy nuv_msrc_mdl
  nuv_msrc_init nuv_clchng_build nuv_clchng_mdl nuv_clchng_destroy
  nuv_uamtd_read_cfg nuv_uamtd_create_cfg nuv_uamtd_destroy nuv_uamtd_build nuv_uamtd_mdl
  nuv_uamtd_init
  nuv_split_read_cfg nuv_split_build nuv_split_create_cfg nuv_split_destroy nuv_split_mdl
  nuv_split_init nuv_dupl_build nuv_dupl_mdl nuv_dupl_init nuv_dupl_destroy
  nuv_flange_read_cfg nuv_flange_create_cfg nuv_flange_destroy nuv_flange_build nuv_flange_init
  nuv_flange_mdl
  nuv_htxch_read_side_keyword nuv_htxch_init_side nuv_htxch_build_side nuv_htxch_build_zones
  nuv_htxch_mdl nuv_htxch_destroy
  nuv_utility_build nuv_utility_mdl nuv_utility_init nuv_utility_destroy
  nuv_csplt_read_cfg nuv_csplt_create_cfg nuv_csplt_destroy nuv_csplt_build nuv_csplt_init
  nuv_csplt_init_work nuv_csplt_mdl
  nuv_anlzr_build nuv_anlzr_build_rvp nuv_anlzr_build_flshpt nuv_anlzr_build_assay
  nuv_anlzr_build_upp
  nuv_col_build nuv_col_mdl nuv_col_destroy
  nuv_cmap_read_cfg nuv_cmap_create_cfg nuv_cmap_destroy nuv_cmap_build nuv_cmap_init
  nuv_cmap_init_work nuv_cmap_mdl
  nuv_requil_build nuv_requil_mdl nuv_requil_destroy
  nuv_rxr_base_create nuv_rxr_create_cfg nuv_rxr_mdl nuv_rxr_init nuv_rxr_destroy nuv_rxr_ini_c)
foreach(s IN LISTS internal)
  if(syms MATCHES "${s}")
    message(FATAL_ERROR "internal routine ${s} is exported")
  endif()
endforeach()
