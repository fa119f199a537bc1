# Requirement log: rules, statements, the grid fill, lookups and memo save, without widgets.
foreach(t tst_requirement_rules tst_requirement_statements tst_requirement_fill)
  knitterm_add_test(${t} CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp LIBS knitterm_core_requirement_log knitterm_db)
endforeach()
knitterm_add_test(tst_requirement_lookups CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_requirement_lookups.cpp
  LIBS knitterm_core_requirement_log knitterm_db)
knitterm_add_test(tst_requirement_memo CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_requirement_memo.cpp
  LIBS knitterm_core_requirement_log knitterm_db PkgConfig::SQLITE3)
