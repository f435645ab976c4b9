# The hardening Debian's own packages get (dpkg-buildflags with hardening=+all), for every
# program of a release build: checked string and memory functions, stack protector, a
# position-independent executable, the relocations read-only and bound at start. Sanitizer and
# fuzzer builds stay without it (their run-time checks and _FORTIFY_SOURCE's overlap), and so do
# builds for Apple, whose linker knows no -z options.
if(OLV_SANITIZE OR OLV_FUZZ OR APPLE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE needs the optimizer; level 3 needs g++ 12 or clang 9 and glibc 2.34, and a
# compiler that predefines another level is told this one.
set(olv_optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${olv_optimized}:-U_FORTIFY_SOURCE>" "$<${olv_optimized}:-D_FORTIFY_SOURCE=3>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
