/*
 * Holds the literal operator messages the tests compare against, as inline constants in namespace
 * Expected plus one formatting function. Most are a Korean line, a blank line and an English line,
 * with trailing blanks kept exactly.
 */
#pragma once

// The operator texts the tests expect, written out here on purpose: a test that compared a message
// with the program's own constant would pass a dropped blank or a changed line break.

#include <QString>

namespace Expected {

inline const QString kServerError =
    QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     \r\n\r\n"
                   "Server not connected, please contact the administrator     ");
// The line break is "\r\n" twice, and each language part ends in five blanks.
inline const QString kNoSchedule =
    QStringLiteral("등록된 생산스케줄이 없습니다.     \r\n\r\nSchedule is not registered.     ");
// arg(shown) fills %1 and arg(total) fills %2, so tooManyMachines(8, 12) reads "12 machines are in
// use; only the first 8 are shown."
inline QString tooManyMachines(int shown, int total)
{
    return QStringLiteral("사용중인 기계가 %2대입니다. 앞의 %1대만 표시됩니다.     \r\n\r\n"
                          "%2 machines are in use; only the first %1 are shown.     ")
        .arg(shown)
        .arg(total);
}
// This message and kNoClosePermission break with "\n\n", not "\r\n\r\n", and have no trailing
// blanks of five.
inline const QString kOverProduction = QStringLiteral("오버 생산되었습니다 !\n\nOverProduction !");
// Starts and ends with a blank.
inline const QString kNoClosePermission =
    QStringLiteral(" 권한이 없습니다.  \n\nYou don't have permissions to close this order. ");
inline const QString kCloseQuestion =
    QStringLiteral("작업지시를 종료하시겠습니까?     \r\n\r\nDo you want to quit working order?     ");
inline const QString kCloseFailed =
    QStringLiteral("작업지시 종료가 실행되지 않았습니다.     \r\n\r\nCan not complete.     ");

// The scale status texts each end in a single "\r\n".
inline const QString kScaleConnected = QStringLiteral("COM2 포트 전송률 9600로 연결되었습니다.\r\n");
inline const QString kScaleConnectedEng = QStringLiteral("CONNECTED\r\n");
inline const QString kScaleNotConnected = QStringLiteral("연결이 해제되었습니다.\r\n");
inline const QString kScaleNotConnectedEng = QStringLiteral("NOT CONNECTED\r\n");

inline const QString kSaveFailed =
    QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     \r\n\r\n"
                   "Could not be saved. Please try again.     ");
inline const QString kNoRollNo =
    QStringLiteral("롤 번호가 만들어지지 않았습니다. 오더를 다시 선택하여 주십시오.     \r\n\r\n"
                   "No roll number was made. Please choose the order again.     ");
inline const QString kBadWeight =
    QStringLiteral("중량을 입력하여 주십시오.     \r\n\r\nEnter the weight.     ");
inline const QString kUpdateQuestion =
    QStringLiteral("선택하신 자료를 수정하시겠습니까?  수정하신자료는 복구할 수 없습니다.     \r\n\r\n"
                   "Do you want to update? You can not recover updated data.     ");
// The English part ends in one blank and no full stop.
inline const QString kUpdateDone = QStringLiteral("자료를 수정하였습니다.     \r\n\r\nUpdate complete ");
inline const QString kUpdateFailed =
    QStringLiteral("자료가 수정되지 않았습니다. 다시 수정하여주십시오.     \r\n\r\nUpdate error.     ");
inline const QString kDeleteQuestion =
    QStringLiteral("선택하신 자료를 삭제하시겠습니까? 삭제하신자료는 복구할 수 없습니다.     \r\n\r\n"
                   "Do you want to delete? You can not recover deleted data.     ");
inline const QString kDeleteDone = QStringLiteral("자료를 삭제하였습니다.     \r\n\r\nDelete complete.     ");
// Four trailing blanks here, not five.
inline const QString kDeleteFailed =
    QStringLiteral("자료를 삭제중 에러가 발생 했습니다.    \r\n\r\nDelete error.    ");

inline const QString kDefaultTitle = QStringLiteral("knitterm");

} // namespace Expected
