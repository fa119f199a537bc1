# The main screen on the real embedded database: controls, panels, exit, clock and keypads.
foreach(t tst_frmfac tst_frmfac_clock tst_frmfac_keypad)
  knitterm_add_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h
    LIBS knitterm_app)
endforeach()

# The scale's serial link on the main screen, through a real pty.
knitterm_add_test(tst_frmfac_scale SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmfac_scale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h LIBS knitterm_app util)
# Roll save, production list, correction, lots and workers on the real main screen, the scale
# through a pty.
knitterm_add_test(tst_frmfac_rolls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmfac_rolls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainScreenFixture.h ${CMAKE_CURRENT_LIST_DIR}/tst_rolls_panels_support.h
  LIBS knitterm_app util)
