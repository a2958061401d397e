# GCC's 113-bit __float128 library, the yardstick of the engine's accuracy test, as the imported
# target Voltaris::quadmath, and VOLTARIS_HAVE_QUADMATH where it builds. Clang compiles
# __float128 on x86 but ships no quadmath.h: it takes the header from GCC's own include folder,
# searched after its own headers so that none of GCC's compiler headers replace clang's. MSVC and
# Apple's toolchains have no such type: there the accuracy test is left out.
include(CheckCXXSourceCompiles)
set(quadmath_flags "")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND gcc -print-file-name=include
        OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    find_path(VOLTARIS_QUADMATH_INCLUDE_DIR quadmath.h HINTS "${gcc_include}" NO_DEFAULT_PATH)
    if(VOLTARIS_QUADMATH_INCLUDE_DIR)
        set(quadmath_flags "-idirafter${VOLTARIS_QUADMATH_INCLUDE_DIR}")
    endif()
endif()
set(CMAKE_REQUIRED_FLAGS "${quadmath_flags}")
set(CMAKE_REQUIRED_LIBRARIES quadmath)
check_cxx_source_compiles([[
#include <quadmath.h>
int main() { return static_cast<int>(sqrtq(static_cast<__float128>(4))) == 2 ? 0 : 1; }
]] VOLTARIS_HAVE_QUADMATH)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LIBRARIES)

if(VOLTARIS_HAVE_QUADMATH)
    add_library(Voltaris::quadmath INTERFACE IMPORTED)
    target_link_libraries(Voltaris::quadmath INTERFACE quadmath)
    target_compile_options(Voltaris::quadmath INTERFACE ${quadmath_flags})
else()
    message(STATUS "No __float128 with libquadmath: the engine's accuracy test is left out")
endif()
