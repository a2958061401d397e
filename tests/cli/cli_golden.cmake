# Runs the voltaris-cli executable on every line of a golden file and compares its standard output
# byte for byte and its exit code; then checks that output it cannot write is no success.
# cmake -DCLI=<voltaris-cli> -DGOLDEN=<file> -DSCRATCH=<folder> [-DEMULATOR=<command>]
#       -P cli_golden.cmake
# EMULATOR runs a program of a cross-build (Wine). The output goes through a file, as
# execute_process's OUTPUT_VARIABLE would fold a "\r\n" into "\n".
file(STRINGS "${GOLDEN}" lines ENCODING UTF-8)
file(MAKE_DIRECTORY "${SCRATCH}")
set(out_file "${SCRATCH}/out")
set(failures 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^(.*) \\| (.*) \\| ([0-9]+)$")
        message(SEND_ERROR "malformed golden line: ${line}")
        math(EXPR failures "${failures} + 1")
        continue()
    endif()
    set(expected_out "${CMAKE_MATCH_2}")
    set(expected_code "${CMAKE_MATCH_3}")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
    execute_process(COMMAND ${EMULATOR} "${CLI}" ${args} OUTPUT_FILE "${out_file}"
                    ERROR_VARIABLE err RESULT_VARIABLE code)
    file(READ "${out_file}" out_hex HEX)
    file(READ "${out_file}" out)
    if(NOT expected_out STREQUAL "")
        string(APPEND expected_out "\n")
    endif()
    file(WRITE "${out_file}" "${expected_out}")
    file(READ "${out_file}" expected_hex HEX)
    if(NOT out_hex STREQUAL expected_hex OR NOT code STREQUAL expected_code)
        message(SEND_ERROR "voltaris-cli ${CMAKE_MATCH_1}\n  got: [${out}] exit ${code} ${err}\n"
                           "  bytes: ${out_hex}\n"
                           "  expected: [${expected_out}] exit ${expected_code}\n"
                           "  bytes: ${expected_hex}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

if(EXISTS /dev/full)
    execute_process(COMMAND ${EMULATOR} "${CLI}" 1 vrms dbu OUTPUT_FILE /dev/full
                    ERROR_VARIABLE err RESULT_VARIABLE code)
    if(NOT code STREQUAL "1")
        message(SEND_ERROR "voltaris-cli 1 vrms dbu > /dev/full: exit ${code}, expected 1")
        math(EXPR failures "${failures} + 1")
    endif()
endif()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} golden case(s) failed")
endif()
