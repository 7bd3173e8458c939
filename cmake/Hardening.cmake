# The hardening Debian builds its packages with: stack protector, stack clash protection
# (probes, so a large frame cannot jump over the guard page), control-flow protection (the
# processor's shadow stack and branch targets where it has them), position-independent
# executables and a read-only, immediately bound relocation table. Source fortification needs
# the optimiser (without it glibc warns on every file) and clashes with AddressSanitizer's own
# checks of the same calls, so optimised builds without the sanitizers get it.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
add_link_options(-Wl,-z,relro,-z,now)
if(NOT SKYVANE_SANITIZE)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
