# The program's version, named only here: the main build gives it to project() and the fuzzers'
# build includes this too, so both compile the same texts. The texts that show it get it as
# KOLVARE_VERSION, the logo as @KOLVARE_VERSION@; the package and the manual's check follow it.
set(KOLVARE_VERSION 1.0)
add_compile_definitions(KOLVARE_VERSION="${KOLVARE_VERSION}")
