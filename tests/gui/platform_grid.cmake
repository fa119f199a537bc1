# The visible spreadsheet grid of the screens.
knitterm_add_test(tst_spreadview SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_spreadview.cpp LIBS knitterm_platform)
