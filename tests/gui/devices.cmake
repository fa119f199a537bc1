# Roll label: the PDF label itself (text, bar code) and the label form FRMPRT.
knitterm_add_test(tst_labelprinter SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_labelprinter.cpp LIBS knitterm_screens_label)
knitterm_add_test(tst_labelform SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_labelform.cpp LIBS knitterm_screens_label)
