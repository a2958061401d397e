# The warnings every target of the project is built with, per compiler: linked PRIVATE by each
# target, so that they apply to our code only and never to a project that uses ours.
add_library(voltaris_warnings INTERFACE)
target_compile_options(voltaris_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->
)
