# Roll recording on the embedded database: save, correction, deletion and the lists.
knitterm_add_test(tst_roll_records CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_roll_records.cpp LIBS knitterm_core_rolls)
knitterm_add_test(tst_roll_lists CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_roll_lists.cpp
  LIBS knitterm_core_rolls knitterm_core_workers)
