# The shift report of the demo database's shifts against the production list.
knitterm_add_test(tst_shift_report_db CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shift_report_db.cpp LIBS knitterm_core_rolls)
