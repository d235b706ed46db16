# Fails when PROGRAM defines a symbol of the first generation's CO000, ER000, MS*,
# HP*, GL002 or KB001 modules (the second generation's cox:: twins are allowed).
execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL
  "[^\n]* [A-Za-z] (CO_[A-Z]+|ER_[A-Z]+|MS_[A-Z]+|HP_[A-Z]+|GL_[A-Z]+|KB_GETKEY|KB_STATE)[^\n]*"
  found "${symbols}")
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "first-generation objects linked into ${PROGRAM}:\n${found}")
endif()
message(STATUS "no first-generation objects in ${PROGRAM}")
