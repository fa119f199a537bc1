# The keypads' editing rules and their layout.
knitterm_add_test(tst_keypad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keypad.cpp LIBS knitterm_core_rolls knitterm_screens_rolls)
