# The Windows programs' tests run under Wine (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR), in
# one Wine prefix in the build folder: the test wine_prefix makes it once (Chinese font and its
# substitutes included), and wine_stop shuts its server down after the last test.
set(TOLVIA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# No debug output, and no offer to fetch Mono or Gecko while the prefix is made.
set(TOLVIA_WINE_ENVIRONMENT "WINEPREFIX=${TOLVIA_WINEPREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine_prefix COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${TOLVIA_WINEPREFIX})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${TOLVIA_WINE_ENVIRONMENT}")
add_test(NAME wine_stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-stop.sh)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${TOLVIA_WINE_ENVIRONMENT}")

function(tolvia_emulated_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${TOLVIA_WINE_ENVIRONMENT}")
endfunction()
