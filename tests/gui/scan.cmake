# A keyboard-wedge scanner on the real main screen: scans taken out of the keys, typing kept.
knitterm_add_test(tst_frmfac_scan SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmfac_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app)
