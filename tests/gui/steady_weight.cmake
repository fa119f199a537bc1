# The steady-weight setting on the real main screen, the simulated scale on a pty.
knitterm_add_test(tst_steady_weight SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_steady_weight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app)
target_compile_definitions(tst_steady_weight PRIVATE KNITTERM_SCALE_SIM="$<TARGET_FILE:knitterm-scale-sim>")
add_dependencies(tst_steady_weight knitterm-scale-sim)
