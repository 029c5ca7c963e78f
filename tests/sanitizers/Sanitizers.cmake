# The sanitizer build (option ZELVO_SANITIZE): every program of the tree is
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and every run of
# one that the build makes (the art generator, the tests, their discovery)
# goes through `cmake -E env` with the options below, so they hold however the
# tree is built or tested. Every finding stops its program (UBSan is also
# built not to recover), so it fails its build step or its test.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# The sanitizers' checks make GCC's flow analysis see uninitialised values
# where the plain build (which keeps the warning) sees none.
add_compile_options(-Wno-maybe-uninitialized)
add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)

set(ZELVO_SANITIZER_OPTIONS
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
# The tests and their discovery run through the emulator; the programs the
# build runs to make files (the art generator) through the custom-rule launcher.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${ZELVO_SANITIZER_OPTIONS})
list(JOIN ZELVO_SANITIZER_OPTIONS "\" \"" quoted)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "\"${CMAKE_COMMAND}\" -E env \"${quoted}\"")
