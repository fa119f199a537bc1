#pragma once

#include <QString>
#include <QStringList>

// Captions and messages of the requirement log, kept together for review.
namespace Fjfq0107Texts {

inline const QString kCaption = QStringLiteral("거래처 일일 소요량 통보일지");

inline const QString kDateTitle = QStringLiteral("일  자");
inline const QString kTextileTitle = QStringLiteral("원단분류");
inline const QString kNeedleTitle = QStringLiteral("침  수");
inline const QString kProgressTitle = QStringLiteral("진행구분");
inline const QString kCustomerTitle = QStringLiteral("거래처명");
inline const QString kBuyerTitle = QStringLiteral("바이어");
inline const QString kStyleTitle = QStringLiteral("STYLE NO");

inline const QString kQueryCaption = QStringLiteral("조회 (Search)");
inline const QString kExitCaption = QStringLiteral("닫기 (Close)");

// The progress-state list, in this order; the query sends the position.
inline const QStringList kProgressEntries{QString(), QStringLiteral("진행"), QStringLiteral("미진행"),
                                          QStringLiteral("보류")};

inline const QString kOrderTotalTitle = QStringLiteral("오더계");
inline const QString kShippedTodayTitle = QStringLiteral("출고계");
inline const QString kShippedSoFarTitle = QStringLiteral("출고누계");
inline const QString kRemainingTitle = QStringLiteral("잔량계");
inline const QString kZeroTotal = QStringLiteral("0.0");

inline const QString kWaitLine1 = QStringLiteral("조회중입니다.");
inline const QString kWaitLine2 = QStringLiteral("잠시만 기다려 주십시오.");
inline const QString kWaitCompany = QStringLiteral("Halvick");

// Grid headings, columns 1..20.
inline const QStringList kHeadings{
    QStringLiteral("COM_CODE"), QStringLiteral("거래처"),   QStringLiteral("BUYER"),
    QStringLiteral("STYLE NO"), QStringLiteral("원단명"),   QStringLiteral("차수"),
    QStringLiteral("납기"),     QStringLiteral("NAME_NO"),  QStringLiteral("콤보"),
    QStringLiteral("오더량"),   QStringLiteral("금일출고"), QStringLiteral("출고누계"),
    QStringLiteral("잔량"),     QStringLiteral("출고처"),   QStringLiteral("전달사항"),
    QStringLiteral("SUB_COM"),  QStringLiteral("OUT_COM"),  QStringLiteral("침수"),
    QStringLiteral("PO_NO"),    QStringLiteral("WS_SERL"),
};

// The window's messages are the core's (RequirementTexts).

// Names of the operations beside their keys (the key legend and the buttons' tooltips), in the
// operation set's numbering.
inline const QStringList kOperationNames{
    QStringLiteral("조회"), QStringLiteral("찾기"),   QStringLiteral("처음"),   QStringLiteral("이전"),
    QStringLiteral("다음"), QStringLiteral("마지막"), QStringLiteral("초기화"), QStringLiteral("메모 저장"),
    QStringLiteral("삭제"), QStringLiteral("인쇄"),   QStringLiteral("닫기"),
};

// The code finder.
inline const QString kFinderFilter = QStringLiteral("검색");
inline const QString kFinderOk = QStringLiteral("확인");
inline const QString kFinderCancel = QStringLiteral("취소");

} // namespace Fjfq0107Texts
