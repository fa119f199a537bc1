# Regressions from fuzzing the T-SQL adapter.
knitterm_add_test(tst_adapter_findings CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_adapter_findings.cpp LIBS knitterm_db)
