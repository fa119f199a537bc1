# Shift and job-date rules, the idle clock, and the keypads' editing rules and layout.
knitterm_add_test(tst_shift SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shift.cpp LIBS knitterm_shift)
knitterm_add_test(tst_keypad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keypad.cpp LIBS knitterm_rolls)
