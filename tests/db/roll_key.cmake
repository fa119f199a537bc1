# The roll key of MK_DAYMAKE on the embedded engine, and the SQL Server script that adds it.
knitterm_add_test(tst_roll_key CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_roll_key.cpp LIBS knitterm_core_rolls)
