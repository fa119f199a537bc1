# Rules and statement builders of roll recording and the worker choice (core only).
foreach(t tst_roll_save tst_shift_list tst_roll_correction tst_lot_list)
  knitterm_add_test(${t} CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp LIBS knitterm_core_rolls)
endforeach()
knitterm_add_test(tst_workers CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_workers.cpp LIBS knitterm_core_workers)
