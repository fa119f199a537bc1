knitterm_add_test(tst_sqlliteral CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sqlliteral.cpp
  LIBS knitterm_db)
