# The sqlserver engine over the real FreeTDS and Qt ODBC drivers, against a TDS 7.4 server on
# loopback (tds_peer.py, Python from Debian's packages) that each test scripts.
find_program(KNITTERM_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED)
add_library(knitterm_tdspeer STATIC ${CMAKE_CURRENT_LIST_DIR}/TdsPeer.cpp ${CMAKE_CURRENT_LIST_DIR}/TdsPeer.h)
target_link_libraries(knitterm_tdspeer PUBLIC Qt6::Core)
target_include_directories(knitterm_tdspeer PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(knitterm_tdspeer PRIVATE KNITTERM_PYTHON3="${KNITTERM_PYTHON3}"
  KNITTERM_TDS_PEER="${CMAKE_CURRENT_LIST_DIR}/tds_peer.py")
knitterm_warnings(knitterm_tdspeer)

knitterm_add_test(tst_tds_session CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_session.cpp
  LIBS knitterm_db knitterm_core knitterm_tdspeer Qt6::Network)
# Session SET options, trigger counts and transactions the server ends itself, under the write check.
knitterm_add_test(tst_tds_session_options CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_session_options.cpp
  LIBS knitterm_db knitterm_core knitterm_tdspeer)
knitterm_add_test(tst_tds_terminal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_terminal.cpp
  LIBS knitterm_app knitterm_tdspeer)
# The rollback checked, or the connection given up as lost.
knitterm_add_test(tst_tds_recovery CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_recovery.cpp
  LIBS knitterm_db knitterm_core knitterm_tdspeer)
# The road's writes against a server with session options and triggers that count and select rows.
knitterm_add_test(tst_tds_road SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_road.cpp
  LIBS knitterm_app knitterm_screens_requirement_log knitterm_tdspeer TIMEOUT 300)
# The road's writes when the server ends them, and when their rollback cannot be confirmed.
knitterm_add_test(tst_tds_road_faults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_road_faults.cpp
  LIBS knitterm_app knitterm_screens_requirement_log knitterm_tdspeer TIMEOUT 300)
# Round trips per write of the road, as the server counts its requests.
knitterm_add_test(tst_tds_round_trips SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_round_trips.cpp
  LIBS knitterm_app knitterm_screens_requirement_log knitterm_tdspeer TIMEOUT 300)
# Every write path with the server refusing a statement or the commit, or dropping the connection.
knitterm_add_test(tst_tds_write_faults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_write_faults.cpp
  LIBS knitterm_app knitterm_screens_requirement_log knitterm_tdspeer TIMEOUT 300)
# Encryption: what crosses the wire, a roll saved over it, the impostors refused before the login and
# why, the servers trusted.
knitterm_add_test(tst_tds_tls CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tds_tls.cpp
  LIBS knitterm_db knitterm_core knitterm_tdspeer)
