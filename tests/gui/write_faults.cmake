# Faults on every write path of the embedded engine: statements and commits refused, the link lost
# part-way, a closed handle; and two terminals saving the same roll on one database file.
knitterm_add_test(tst_write_faults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_write_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HandleFaults.h ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/tst_fjfq0107_support.h ${CMAKE_CURRENT_LIST_DIR}/RequirementGridTouch.h
  LIBS knitterm_app knitterm_screens_requirement_log PkgConfig::SQLITE3)
knitterm_add_test(tst_two_terminals SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_two_terminals.cpp LIBS knitterm_app)
