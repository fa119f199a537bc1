/*
 * Holds the message-box titles and texts for saving, correcting, deleting and reprinting rolls,
 * and the captions of the lot panel and the production list. Most messages pair a Korean sentence
 * with an English one through bilingualText, while titles and captions are plain strings.
 */
#pragma once

#include "core/state/BilingualText.h"

#include <QString>

// Operator texts of roll recording (save, production list, correction, lots), verbatim:
// trailing blanks are part of them.
namespace RollListTexts {

// Titles.
inline const QString kErrorTitle = QStringLiteral("자료 관리");
inline const QString kServerErrorTitle = QStringLiteral("Server Error");
inline const QString kSaveTitle = QStringLiteral("Save");
inline const QString kUpdateTitle = QStringLiteral("Update");
inline const QString kDeleteTitle = QStringLiteral("Delete");

inline const QString kServerError =
    bilingualText(QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     "),
                  QStringLiteral("Server not connected, please contact the administrator     "));

// Roll save.
inline const QString kNoRollNo =
    bilingualText(QStringLiteral("롤 번호가 만들어지지 않았습니다. 오더를 다시 선택하여 주십시오.     "),
                  QStringLiteral("No roll number was made. Please choose the order again.     "));
// kNoRollNo, kNoLot and kBadWeight follow the order of the tests in RollSave::checkEntry: roll
// number first, then lot, then weight.
inline const QString kNoLot = bilingualText(QStringLiteral("LOT NO를 입력하여 주십시오.     "),
                                            QStringLiteral("Enter the LOT NO.     "));
// RollSave::checkEntry returns a single BadWeight both for an unreadable weight and for one
// outside 1 to 40 kg, so this one text covers both cases.
inline const QString kBadWeight =
    bilingualText(QStringLiteral("중량을 입력하여 주십시오.     "), QStringLiteral("Enter the weight.     "));
inline const QString kSaveFailed =
    bilingualText(QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     "),
                  QStringLiteral("Could not be saved. Please try again.     "));

// Correction and deletion.
inline const QString kUpdateQuestion = bilingualText(
    QStringLiteral("선택하신 자료를 수정하시겠습니까?  수정하신자료는 복구할 수 없습니다.     "),
    QStringLiteral("Do you want to update? You can not recover updated data.     "));
inline const QString kUpdateDone =
    bilingualText(QStringLiteral("자료를 수정하였습니다.     "), QStringLiteral("Update complete "));
inline const QString kUpdateFailed =
    bilingualText(QStringLiteral("자료가 수정되지 않았습니다. 다시 수정하여주십시오.     "),
                  QStringLiteral("Update error.     "));
// Both questions warn that the change cannot be undone; RollCorrection's UPDATE and DELETE
// statements change the rows in place.
inline const QString kDeleteQuestion =
    bilingualText(QStringLiteral("선택하신 자료를 삭제하시겠습니까? 삭제하신자료는 복구할 수 없습니다.     "),
                  QStringLiteral("Do you want to delete? You can not recover deleted data.     "));
inline const QString kDeleteDone =
    bilingualText(QStringLiteral("자료를 삭제하였습니다.     "), QStringLiteral("Delete complete.     "));
// These texts end in four blanks rather than five; because the texts are verbatim, they stay that
// way.
inline const QString kDeleteFailed = bilingualText(QStringLiteral("자료를 삭제중 에러가 발생 했습니다.    "),
                                                   QStringLiteral("Delete error.    "));

// A correction, deletion or reprint that finds the roll's number on more than one row: which
// one is meant only the office can tell.
inline const QString kHeldTwice = bilingualText(
    QStringLiteral("이 롤 번호가 두 번 저장되어 있습니다. 사무실에 연락하여 주십시오.     "),
    QStringLiteral("This roll number is held twice in the database. Please call the office.     "));

// Lot panel.
inline const QString kLotHeadKor = QStringLiteral("LOT NO 선택");
inline const QString kLotHeadEng = QStringLiteral("(Choose LOT NO)");
inline const QString kLotSearch = QStringLiteral("LOT SEARCH");
inline const QString kLotSearchEmpty = QStringLiteral("Lot No 를 입력 하세요!");
// This has the same "page/pages" form that LotList::page builds, such as "2/3".
inline const QString kLotPageDesign = QStringLiteral("1/1");
// The two arrows face the lot panel's page buttons, the first one back and the second one forward.
inline const QString kPreviousPage = QStringLiteral("◀");
inline const QString kNextPage = QStringLiteral("▶");
inline const QString kClose = QStringLiteral("닫 기\nCLOSE");

// Production list.
inline const QString kBefore = QStringLiteral("이전 화면\nBEFORE");
// The total row pairs each count with a unit caption, rolls in kRollUnitKor and kRollUnitEng and
// weight in kKgDesign.
inline const QString kTotalKor = QStringLiteral("소  계");
inline const QString kTotalEng = QStringLiteral("(Total)");
inline const QString kRollUnitKor = QStringLiteral("(절)");
inline const QString kRollUnitEng = QStringLiteral("(Roll)");
inline const QString kKgDesign = QStringLiteral("0 (Kg)");

} // namespace RollListTexts
