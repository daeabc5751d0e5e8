# Runs CMD with ARGS and checks its exit code (EXPECT_RC), that its combined
# output matches every regular expression in EXPECT and none in FORBID.
execute_process(COMMAND ${CMD} ${ARGS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_RC}\n${all}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT all MATCHES "${pattern}")
    message(FATAL_ERROR "output lacks '${pattern}':\n${all}")
  endif()
endforeach()
foreach(pattern IN LISTS FORBID)
  if(all MATCHES "${pattern}")
    message(FATAL_ERROR "output shows '${pattern}':\n${all}")
  endif()
endforeach()
