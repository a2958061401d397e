# Runs voltaris-cli on every case of a folder of golden files and compares its standard output,
# standard error and exit code: NAME.args holds the arguments on one line ("< FILE" first for a
# standard input other than an empty one), NAME.out the output, NAME.err the messages (when
# present) and NAME.code the exit code. The cases run inside the folder, so that messages name
# their files as the arguments do.
# cmake -DCLI=<voltaris-cli> -DCASES=<folder> -P cli_batch_golden.cmake
file(GLOB cases "${CASES}/*.args")
set(failures 0)
foreach(case IN LISTS cases)
    get_filename_component(name "${case}" NAME_WE)
    file(READ "${case}" args)
    string(STRIP "${args}" args)
    set(input /dev/null)
    if(args MATCHES "^< ([^ ]+) (.*)$")
        set(input "${CASES}/${CMAKE_MATCH_1}")
        set(args "${CMAKE_MATCH_2}")
    endif()
    separate_arguments(args UNIX_COMMAND "${args}")
    execute_process(COMMAND "${CLI}" ${args} WORKING_DIRECTORY "${CASES}" INPUT_FILE "${input}"
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    file(READ "${CASES}/${name}.out" expected_out)
    file(READ "${CASES}/${name}.code" expected_code)
    string(STRIP "${expected_code}" expected_code)
    set(expected_err "${err}")
    if(EXISTS "${CASES}/${name}.err")
        file(READ "${CASES}/${name}.err" expected_err)
    endif()
    if(NOT out STREQUAL expected_out OR NOT err STREQUAL expected_err OR
       NOT code STREQUAL expected_code)
        message(SEND_ERROR "${name}: voltaris-cli ${args}\n  exit ${code}, expected "
                           "${expected_code}\n  output:\n${out}\n  messages:\n${err}")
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
