# The database session layer: the T-SQL adapter's rewrites and DbSession/DbConnector on the real
# embedded database, over both transports, plus the sqlserver engine's connection handling.
knitterm_add_test(tst_tsqladapter CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tsqladapter.cpp
  LIBS knitterm_embedded)
knitterm_add_test(tst_dbsession CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dbsession.cpp
  LIBS knitterm_db Qt6::Network)
# A transaction SQLite ended itself: no statement sent to recover, no write outside a transaction.
knitterm_add_test(tst_embedded_rollback CORE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_embedded_rollback.cpp
  LIBS knitterm_core_rolls knitterm_embedded)
