# The encrypted SQL Server link's rules: FreeTDS entry, PRELOGIN, start-up reasons, certificates.
knitterm_add_test(tst_server_tls_rules CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_server_tls_rules.cpp
  LIBS knitterm_db)
