# Which form of the engine's arithmetic a build compiles, so that every form can be built and
# tested on one x86-64 machine:
#   AUTO      what the target has: the x87 80-bit format with the engine's own kernels on x86, a
#             wider long double through the standard functions elsewhere (AArch64 Linux), double
#             where long double is a double (MSVC, Apple Silicon);
#   STANDARD  the 80-bit format through the standard functions instead of the engine's kernels;
#   DOUBLE    no type wider than a double: long double made a double (-mlong-double-64) where the
#             compiler can, else the engine told so directly.
set(VOLTARIS_ENGINE_ARITHMETIC AUTO CACHE STRING
    "Form of the engine's arithmetic: AUTO, STANDARD (80-bit without our kernels) or DOUBLE")
set_property(CACHE VOLTARIS_ENGINE_ARITHMETIC PROPERTY STRINGS AUTO STANDARD DOUBLE)
if(NOT VOLTARIS_ENGINE_ARITHMETIC MATCHES "^(AUTO|STANDARD|DOUBLE)$")
    message(FATAL_ERROR "VOLTARIS_ENGINE_ARITHMETIC must be AUTO, STANDARD or DOUBLE, "
                        "not ${VOLTARIS_ENGINE_ARITHMETIC}")
endif()

if(VOLTARIS_ENGINE_ARITHMETIC STREQUAL "DOUBLE")
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-mlong-double-64 VOLTARIS_HAS_LONG_DOUBLE_64)
endif()

# Applies the chosen form to a target that compiles the engine or measures it (the engine, its
# tests, its benchmark). The flag changes the layout of long double, so it stays off every target
# that shares long double with Qt or the C++ library.
function(voltaris_engine_arithmetic target)
    if(VOLTARIS_ENGINE_ARITHMETIC STREQUAL "STANDARD")
        target_compile_definitions(${target} PRIVATE VOLTARIS_ENGINE_STANDARD_FUNCTIONS)
    elseif(VOLTARIS_ENGINE_ARITHMETIC STREQUAL "DOUBLE")
        if(VOLTARIS_HAS_LONG_DOUBLE_64)
            target_compile_options(${target} PRIVATE -mlong-double-64)
        else()
            target_compile_definitions(${target} PRIVATE VOLTARIS_ENGINE_DOUBLE_ONLY)
        endif()
    endif()
endfunction()
