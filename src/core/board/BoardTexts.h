/*
 * Returns the order board's operator messages and captions as new QStrings. Most messages put a
 * Korean line first and an English line second, with an empty line between them, and keep their
 * trailing blanks as part of the text. Messages that carry numbers or a roll number fill their
 * placeholders with QString::arg in each language half. Captions are single texts, and some of
 * them are split over two lines with "\n".
 */
#pragma once

#include <QString>

// Operator texts and captions of the order board, verbatim (trailing blanks are part of them).
namespace BoardTexts {

inline QString errorTitle()
{
    return QStringLiteral("자료 관리");
}

inline QString serverErrorTitle()
{
    return QStringLiteral("Server Error");
}
inline QString serverError()
{
    // Two CR LF pairs leave an empty line between the Korean and English halves, the same layout
    // as the other server and schedule messages.
    return QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     ") +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("Server not connected, please contact the administrator     ");
}

inline QString warningTitle()
{
    return QStringLiteral("Warning");
}
inline QString noSchedule()
{
    return QStringLiteral("등록된 생산스케줄이 없습니다.     ") + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") + QStringLiteral("Schedule is not registered.     ");
}

// Only seventy machine buttons exist; a department with more machines says so instead of
// stopping half-way.
inline QString tooManyMachines(int shown, int total)
{
    // arg(shown) fills %1 and arg(total) fills %2, because arg replaces the lowest-numbered
    // placeholder first, even though %2 comes first in the text; shown 70 and total 85 gives "85
    // machines are in use; only the first 70 are shown."
    return QStringLiteral("사용중인 기계가 %2대입니다. 앞의 %1대만 표시됩니다.     ").arg(shown).arg(total) +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("%2 machines are in use; only the first %1 are shown.     ").arg(shown).arg(total);
}

inline QString workOrderQueryTooLong(int length, int limit)
{
    // Each half gets its own arg calls; a length of 10234 with a limit of 10000 reads "(10234
    // characters, at most 10000)".
    return QStringLiteral("작업지시 조회문이 너무 깁니다 (%1자, 최대 %2자).     ").arg(length).arg(limit) +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("The work-order query is too long (%1 characters, at most %2).     ")
               .arg(length)
               .arg(limit);
}

inline QString rollNumberNotNumeric(const QString& highest)
{
    // The roll number text is inserted as given into both halves, so the operator sees exactly the
    // value whose last two characters failed.
    return QStringLiteral("마지막 단번의 끝 두 자리가 숫자가 아닙니다 : %1     ").arg(highest) +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("The last two characters of the highest roll number are not digits: %1     ")
               .arg(highest);
}

inline QString messageTitle()
{
    return QStringLiteral("Message");
}
inline QString overProduction()
{
    // Unlike most messages here, this one joins its halves with bare "\n" and has no trailing
    // blanks.
    return QStringLiteral("오버 생산되었습니다 !") + QStringLiteral("\n") + QStringLiteral("\n") +
           QStringLiteral("OverProduction !");
}

inline QString questionTitle()
{
    return QStringLiteral("Question");
}
inline QString noClosePermission()
{
    // The leading blank and the "\n" separators are part of the text.
    return QStringLiteral(" 권한이 없습니다.  ") + QStringLiteral("\n") + QStringLiteral("\n") +
           QStringLiteral("You don't have permissions to close this order. ");
}
inline QString closeQuestion()
{
    return QStringLiteral("작업지시를 종료하시겠습니까?     ") + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") + QStringLiteral("Do you want to quit working order?     ");
}
inline QString closeFailed()
{
    return QStringLiteral("작업지시 종료가 실행되지 않았습니다.     ") + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") + QStringLiteral("Can not complete.     ");
}

// Captions of the board.
inline QString endButton()
{
    return QStringLiteral("지시종료");
}
inline QString backButton()
{
    // The "\n" puts the Korean caption above its English one on two lines.
    return QStringLiteral("이전 화면\nBEFORE");
}
inline QString rollsThisShift()
{
    return QStringLiteral("현재 생산내역\nROLLS MADE BY THIS SHIFT");
}
inline QString rollsPreviousShift()
{
    return QStringLiteral("전조 생산내역\nROLLS MADE BY PRE-SHIFT");
}
inline QString headingWorker()
{
    return QStringLiteral("작업자 (WORKER)");
}
inline QString headingTargets()
{
    return QStringLiteral("목표량 (TARGETS) Kg");
}
inline QString headingOutput()
{
    return QStringLiteral("생산량 (OUTPUT) Kg");
}
inline QString headingShort()
{
    return QStringLiteral("미달량 (SHORT) Kg");
}

} // namespace BoardTexts
