# A query's rows or why there are none (core only).
knitterm_add_test(tst_query_rows CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_query_rows.cpp LIBS knitterm_db)
