# Shared build helpers.

# Adds each listed directory; a listed directory without a CMakeLists.txt stops the configuration, so a
# mistyped or removed folder cannot drop out of the build unnoticed.
function(tessaro_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "tessaro_add_subdirs: ${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Adds every immediate subdirectory that has a CMakeLists.txt, in name order.
function(tessaro_add_child_dirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Labels the cases a discovery lists in the variable `list` when CTest reads them. The discovery's own
# PROPERTIES write a list of labels out as separate words, so a program with two labels got only the first.
function(tessaro_label_discovered_tests list labels)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list}_labels.cmake)
  file(WRITE ${script} "if(DEFINED ${list})\n  set_tests_properties(\${${list}} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# tessaro_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [REALX] [REALX_USER_PATH] [REALX_SECOND_WM])
# One GoogleTest executable; every test case becomes a CTest test.
# REALX (UI tests on UiTestEnv): every case is registered a second time as realx.<case>, label realx
# besides the program's own, run by ui_realx_run on an X server with a window manager of its own, when TESSARO_REALX_TESTS is ON;
# REALX_USER_PATH (the installer's paths through the application: its session, popup commands, dialogs,
# lists, the language switch) also when it is USER_PATHS. REALX_EXCLUDE (a GoogleTest filter pattern)
# keeps cases off that run, each with its reason beside it.
# REALX_SECOND_WM: when TESSARO_REALX_TESTS is ON, every case once more as realx.<wm>.<case> (labels realx
# and realx_<wm>) under the window manager TESSARO_REALX_SECOND_WM, which treats windows differently
# from openbox (fluxbox never answers a request for a frame before the window is mapped).
# With TESSARO_TEST_SET APP_E2E only the programs labelled app or e2e are built and registered.
function(tessaro_add_test)
  cmake_parse_arguments(T "REALX;REALX_USER_PATH;REALX_SECOND_WM" "NAME;TIMEOUT;REALX_EXCLUDE" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(TESSARO_TEST_SET STREQUAL "APP_E2E" AND NOT "app" IN_LIST T_LABELS AND NOT "e2e" IN_LIST T_LABELS)
    set_property(TARGET ${T_NAME} PROPERTY EXCLUDE_FROM_ALL TRUE)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${T_NAME}_TESTS
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  tessaro_label_discovered_tests(${T_NAME}_TESTS "${T_LABELS}")
  set(realx OFF)
  if(TESSARO_REALX_TESTS STREQUAL "USER_PATHS")
    set(realx ${T_REALX_USER_PATH})
  elseif(TESSARO_REALX_TESTS AND (T_REALX OR T_REALX_USER_PATH))
    set(realx ON)
  endif()
  if(realx)
    # The discovery takes the runner from the target's emulator property when it is called; it is
    # set for this registration alone.
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR "$<TARGET_FILE:ui_realx_run>")
    math(EXPR realx_timeout "${T_TIMEOUT} * 2")
    set(realx_filter)
    if(T_REALX_EXCLUDE)
      set(realx_filter TEST_FILTER "-${T_REALX_EXCLUDE}")
    endif()
    gtest_discover_tests(${T_NAME}
      TEST_PREFIX "realx."
      ${realx_filter}
      DISCOVERY_TIMEOUT 60
      TEST_LIST ${T_NAME}_REALX_TESTS
      PROPERTIES TIMEOUT ${realx_timeout})
    tessaro_label_discovered_tests(${T_NAME}_REALX_TESTS "realx;${T_LABELS}")
    if(T_REALX_SECOND_WM AND TESSARO_REALX_TESTS STREQUAL "ON")
      set(wm ${TESSARO_REALX_SECOND_WM})
      set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR "$<TARGET_FILE:ui_realx_run>;--wm=${wm}")
      gtest_discover_tests(${T_NAME}
        TEST_PREFIX "realx.${wm}."
        ${realx_filter}
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${T_NAME}_REALX_WM_TESTS
        PROPERTIES TIMEOUT ${realx_timeout})
      tessaro_label_discovered_tests(${T_NAME}_REALX_WM_TESTS "realx;realx_${wm};${T_LABELS}")
    endif()
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR "")
    add_dependencies(${T_NAME} ui_realx_run)
  endif()
endfunction()

# tessaro_add_benchmark(NAME name SOURCES ... LIBS ...)
# Built with everything else, never run by CTest: run it by hand from the build folder.
function(tessaro_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# tessaro_add_fuzzer(NAME name SOURCES ... LIBS ... [CORPUS dir])
# With clang the target is a libFuzzer binary that CTest runs for TESSARO_FUZZ_SECONDS.
# With another compiler it links a small driver that replays the corpus, so it still builds and runs.
function(tessaro_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set(corpus_dir ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
    set(seed_args)
    if(F_CORPUS)
      set(seed_args ${F_CORPUS})
    endif()
    add_test(NAME ${F_NAME}
      COMMAND sh -c "mkdir -p '${corpus_dir}' && exec \"$0\" -max_total_time=${TESSARO_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 '${corpus_dir}' ${seed_args}" $<TARGET_FILE:${F_NAME}>)
  else()
    add_executable(${F_NAME} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    set(replay_args)
    if(F_CORPUS)
      set(replay_args ${F_CORPUS})
    endif()
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} ${replay_args})
  endif()
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} Threads::Threads)
  set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
