# The 3-D panels and buttons that stand in for the vendor controls.
knitterm_add_test(tst_threed_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_threed_controls.cpp LIBS knitterm_platform)
