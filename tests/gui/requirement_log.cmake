# The requirement log window on the real embedded database: defaults, keys, query and totals,
# lookups with the code finder, memo save; its opening from the main screen; the report viewer.
foreach(t tst_fjfq0107 tst_fjfq0107_query tst_fjfq0107_lookups tst_fjfq0107_save)
  knitterm_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_fjfq0107_support.h
    LIBS knitterm_screens_requirement_log)
endforeach()
# Opened from the main screen's job date, closed with the program; the report viewer.
knitterm_add_test(tst_requirement_log_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_requirement_log_open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h
  LIBS knitterm_app knitterm_screens_requirement_log knitterm_screens_report_view)
