# Shift and job-date rules and the idle clock.
knitterm_add_test(tst_shift CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shift.cpp LIBS knitterm_core_shift)
