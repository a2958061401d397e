# Runs voltaris-cli on every case of a folder of golden files and compares its standard output and
# standard error byte for byte, and its exit code: NAME.args holds the arguments on one line
# ("< FILE" first for a standard input other than an empty one, "| FILE" for the same bytes
# through a pipe), NAME.out the output, NAME.err the
# messages (when present) and NAME.code the exit code. The cases run inside the folder, so that
# messages name their files as the arguments do.
# cmake -DCLI=<voltaris-cli> -DCASES=<folder> -DSCRATCH=<folder> [-DEMULATOR=<command>]
#       -P cli_batch_golden.cmake
# EMULATOR runs a program of a cross-build (Wine). Output and messages go through files, as
# execute_process's OUTPUT_VARIABLE would fold a "\r\n" into "\n": a line's own CR, or one that the
# tool adds, must show.
file(GLOB cases "${CASES}/*.args")
file(MAKE_DIRECTORY "${SCRATCH}")
set(out_file "${SCRATCH}/out")
set(err_file "${SCRATCH}/err")
set(failures 0)
foreach(case IN LISTS cases)
    get_filename_component(name "${case}" NAME_WE)
    file(READ "${case}" args)
    string(STRIP "${args}" args)
    set(input /dev/null)
    set(pipe "")
    if(args MATCHES "^< ([^ ]+) (.*)$")
        set(input "${CASES}/${CMAKE_MATCH_1}")
        set(args "${CMAKE_MATCH_2}")
    elseif(args MATCHES "^\\| ([^ ]+) (.*)$")
        set(pipe COMMAND "${CMAKE_COMMAND}" -E cat "${CASES}/${CMAKE_MATCH_1}")
        set(args "${CMAKE_MATCH_2}")
    endif()
    separate_arguments(args UNIX_COMMAND "${args}")
    execute_process(${pipe} COMMAND ${EMULATOR} "${CLI}" ${args} WORKING_DIRECTORY "${CASES}"
                    INPUT_FILE "${input}" OUTPUT_FILE "${out_file}" ERROR_FILE "${err_file}"
                    RESULT_VARIABLE results)
    # The tool's exit code, the last of the pipeline.
    list(GET results -1 code)
    file(READ "${out_file}" out_hex HEX)
    file(READ "${err_file}" err_hex HEX)
    file(READ "${CASES}/${name}.out" expected_out_hex HEX)
    file(READ "${CASES}/${name}.code" expected_code)
    string(STRIP "${expected_code}" expected_code)
    set(expected_err_hex "${err_hex}")
    if(EXISTS "${CASES}/${name}.err")
        file(READ "${CASES}/${name}.err" expected_err_hex HEX)
    endif()
    if(NOT out_hex STREQUAL expected_out_hex OR NOT err_hex STREQUAL expected_err_hex OR
       NOT code STREQUAL expected_code)
        file(READ "${out_file}" out)
        file(READ "${err_file}" err)
        set(bytes "")
        if(NOT out_hex STREQUAL expected_out_hex)
            string(APPEND bytes "  output bytes:\n${out_hex}\n  expected:\n${expected_out_hex}\n")
        endif()
        message(SEND_ERROR "${name}: voltaris-cli ${args}\n  exit ${code}, expected "
                           "${expected_code}\n  output:\n${out}\n  messages:\n${err}\n${bytes}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
list(LENGTH cases count)
if(count EQUAL 0)
    message(FATAL_ERROR "no golden case in ${CASES}")
endif()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of ${count} golden case(s) failed")
endif()
