# The requirement log window on the real embedded database: defaults, keys, query and totals,
# lookups with the code finder, memo save; its opening from the main screen; the report viewer.
foreach(t tst_fjfq0107 tst_fjfq0107_query tst_fjfq0107_lookups tst_fjfq0107_save)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp)
    knitterm_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_fjfq0107_support.h
      LIBS knitterm_screens_requirement_log)
  endif()
endforeach()
