# The embedded database: schema, triggers, routines, server clock and demo data, on Qt's SQLite driver.
knitterm_add_test(tst_embedded_schema CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_embedded_schema.cpp
  LIBS knitterm_embedded)
knitterm_add_test(tst_embedded_routines CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_embedded_routines.cpp
  LIBS knitterm_embedded)
knitterm_add_test(tst_embedded_demo CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_embedded_demo.cpp
  LIBS knitterm_embedded)
