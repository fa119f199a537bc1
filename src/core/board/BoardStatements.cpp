/*
 * Builds the order board's SQL texts by joining pieces. Each text value goes through
 * SqlLiteral::quoted and sits between literal quote characters; numeric keys go through
 * SqlLiteral::number. The select lists fix the column order that BoardReads reads back.
 * workOrderQuery's 38 columns are decoded by workOrderOf by 1-based position, so a column added or
 * moved in one must be matched in the other. Only workOrderQuery checks its length, against
 * kMaxWorkOrderLength, and only closeOrderStatement can yield no statement.
 */
#include "core/board/BoardStatements.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardTexts.h"
#include "db/SqlLiteral.h"

#include <QStringList>
#include <stdexcept>

namespace BoardStatements {

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString LF = QStringLiteral("\n");
} // namespace

QString machineQuery(const QString& departmentNumber)
{
    // The department number is left-padded to two characters: "3" gives "03", "123" keeps its last
    // two as "23", and empty gives "00".
    const QString padded = (QStringLiteral("00") + departmentNumber.trimmed()).right(2);
    return QStringList{
        QStringLiteral(" SELECT "),
        CRLF,
        QStringLiteral(" MACH_CODE, MACH_NAME AS MACH_NAME "),
        CRLF,
        QStringLiteral(" From MK_MACHINE "),
        CRLF,
        QStringLiteral(" WHERE USE_YN = 'Y' "),
        CRLF,
        QStringLiteral(" AND FT_CODE = '"),
        SqlLiteral::quoted(padded),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" ORDER BY MACH_NAME "),
        CRLF,
    }
        .join(QString());
}

QString shiftPiece(const QString& shiftLabel)
{
    // The label is matched exactly. Any other label, including an empty one, selects DAY_GUBUN
    // 'V'.
    if (shiftLabel == QStringLiteral("(Day)")) {
        return QStringLiteral(" AND B.DAY_GUBUN = 'D' ");
    }
    if (shiftLabel == QStringLiteral("(Night)")) {
        return QStringLiteral(" AND B.DAY_GUBUN = 'N' ");
    }
    return QStringLiteral(" AND B.DAY_GUBUN = 'V' ");
}

QString workOrderQuery(const WorkOrderInputs& in)
{
    // The same function call on the order's keys appears twice: as column 32, the balance figure,
    // and converted to text inside column 33, the balance text.
    const QString makeJan = QStringLiteral("DBO.MAKE_JAN(A.COM_CODE, A.PO_NO,  A.WS_SERL, A.NAME_NO, "
                                           "ISNULL(B.SMP_NO, ''), ISNULL(B.BODY_GUBUN, ''))");
    // MK_DAY_ORDER is outer-joined with the job date and shift in its ON clause. An order with no
    // day order for that date and shift is therefore still listed, with empty B columns. NAME_NO
    // is selected twice, as columns 1 and 11. Column 5 is the made weight summed from
    // MK_DAYMAKE_MAIN for the same date, machine, order serial and shift.
    const QString sql =
        QStringList{
            QStringLiteral(" SELECT A.NAME_NO, "),
            QStringLiteral(
                " '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(H.STYLE_NO, '') + "
                "' ' + ISNULL(G.WS_NAME, '') + '(' + I.CLASS_NAME  + ')' + ' - ' +  ISNULL(J.GUBUN_NAME, "
                "'') ELSE Y.WS_NAME + ' - ' +  ISNULL(C.GUBUN_NAME, '')  END SNAME, "),
            QStringLiteral(
                " CASE WHEN Z.STYLE_NO = '샘플'  THEN ISNULL(G.ORDER_KG, 0) ELSE  ISNULL(B.ORDER_KG, 0) "
                "END AS ORDER_KG, "),
            CRLF,
            QStringLiteral(" A.LOT_NO, "),
            QStringLiteral(" isnull(X.WEIGHT, 0) as weight, "),
            QStringLiteral(
                " E.FT_CODE, A.MACH_CODE, CASE WHEN Z.STYLE_NO LIKE '샘플%'  THEN '[샘플]' + H.STYLE_NO "
                "ELSE Z.STYLE_NO END AS STYLE_NO, A.COM_CODE, "),
            QStringLiteral(" CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME + '(' + I.CLASS_NAME  + ')' ELSE "
                           "Y.WS_NAME END AS WS_NAME, A.NAME_NO, "),
            QStringLiteral(" B.DAY_GUBUN, A.SERL, B.TG_CODE, A.CHIM_SU, B.TGT_RPM, B.RPM, B.THIS_COUNT, "),
            QStringLiteral(" A.UNITCOUNT, A.ROLL_KG, B.ROLL_CNT, A.WORK_TIME, A.CHG_RATE, B.ORDER_DATE, "),
            QStringLiteral(" B.ORDER_ID, B.WORK_ID, B.MACH_STATUS, D.EMP_KNAME, E.MACH_NAME, F.SNAME, "),
            CRLF,
            QStringLiteral(" C.GUBUN_NAME, ") + makeJan + QStringLiteral(" as Title, "),
            QStringLiteral(" ' [' + '생산잔량 : '  +  CONVERT(VARCHAR(11),  ") + makeJan +
                QStringLiteral(") + ' KG]' AS SNAME1 "),
            CRLF,
            QStringLiteral(
                ", A.PO_NO, A.WS_SERL, A.SMP_NO, ISNULL(A.BODY_GUBUN, '') AS BODY_GUBUN, A.PASS_COM From "
                "MK_ROLL_ORDER A "),
            QStringLiteral(" LEFT OUTER JOIN MK_DAY_ORDER B ON "),
            QStringLiteral(" A.MACH_CODE = B.MACH_CODE And A.PO_NO = B.PO_NO "),
            QStringLiteral(" AND A.COM_CODE = B.COM_CODE AND A.WS_SERL = B.WS_SERL "),
            QStringLiteral(" AND A.NAME_NO = B.NAME_NO AND A.SERL = B.ORD_SERL "),
            QStringLiteral(" AND B.ORDER_DATE = '"),
            SqlLiteral::quoted(in.jobDate.trimmed()),
            QStringLiteral("' "),
            shiftPiece(in.shiftLabel),
            CRLF,
            QStringLiteral(" INNER JOIN MK_JSTYLE Z ON A.PO_NO = Z.PO_NO AND A.COM_CODE = Z.COM_CODE "),
            QStringLiteral(
                " LEFT OUTER JOIN MK_WORKSHEET Y ON A.PO_NO = Y.PO_NO AND A.COM_CODE = Y.COM_CODE AND "
                "A.WS_SERL = Y.WS_SERL "),
            QStringLiteral(" LEFT OUTER JOIN MK_WS_PATTERN C "),
            QStringLiteral(" ON A.PO_NO = C.PO_NO AND A.COM_CODE = C.COM_CODE "),
            QStringLiteral(" AND A.WS_SERL = C.WS_SERL AND A.NAME_NO = C.NAME_NO "),
            QStringLiteral(
                " LEFT OUTER JOIN  ( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS "
                "WEIGHT "),
            QStringLiteral("         From MK_DAYMAKE_MAIN "),
            QStringLiteral("         GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN) X  ON B.ORDER_DATE = "
                           "X.JOB_DATE AND B.MACH_CODE = X.MACH_CODE "),
            QStringLiteral("   AND B.ORD_SERL = X.ORD_SERL AND B.DAY_GUBUN = X.DAY_GUBUN"),
            QStringLiteral(" LEFT OUTER JOIN TCFUSER D ON B.WORK_ID = D.EMP_CODE "),
            QStringLiteral(" LEFT OUTER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE "),
            QStringLiteral(" LEFT OUTER JOIN TSL15 F ON A.COM_CODE = F.CODE "),
            QStringLiteral(
                " LEFT OUTER JOIN SMP_REQ G ON A.SMP_NO = G.SMP_NO AND A.BODY_GUBUN = G.BODY_GUBUN AND "
                "A.NAME_NO = G.SERL"),
            CRLF,
            QStringLiteral(" LEFT OUTER JOIN SMP_MAIN H ON G.SMP_NO = H.SMP_NO"),
            QStringLiteral(" LEFT OUTER JOIN TCF011 I ON I.UPMUGU_CODE = '30' AND I.BULRU_CODE = '20' AND "
                           "I.CLASS_CODE = G.BODY_GUBUN "),
            CRLF,
            QStringLiteral(
                " LEFT OUTER JOIN SMP_PATTERN J ON A.SMP_NO = J.SMP_NO AND A.BODY_GUBUN = J.BODY_GUBUN "
                "AND A.NAME_NO = J.SERL "),
            CRLF,
            QStringLiteral(" WHERE E.FT_CODE = '"),
            SqlLiteral::quoted(in.deptCode),
            QStringLiteral("' AND A.MACH_CODE =  '"),
            SqlLiteral::quoted(in.machineCode.trimmed()),
            QStringLiteral("' "),
            QStringLiteral(" AND (A.HIDE_YN IS NULL OR A.HIDE_YN = 'N' OR A.HIDE_YN <> 'Y') "),
            QStringLiteral(" ORDER BY A.INS_DATE "),
            CRLF,
        }
            .join(QString());
    // The length is checked on the finished text, which grows with the quoted job date, department
    // and machine code. BoardReads::workOrders does not catch the exception, so it reaches that
    // function's caller.
    if (sql.size() > kMaxWorkOrderLength) {
        throw std::runtime_error(
            BoardTexts::workOrderQueryTooLong(int(sql.size()), kMaxWorkOrderLength).toStdString());
    }
    return sql;
}

WorkOrder workOrderOf(const QStringList& columns)
{
    // 1-based, in the order workOrderQuery selects them.
    const auto column = [&columns](int j) { return columns.value(j - 1); };
    // A short row does not throw: QStringList::value gives an empty string past the end, and
    // numberOf reads an empty weight as 0.
    WorkOrder o;
    o.name = column(2);
    o.orderKg = BoardRules::numberOf(column(3));
    o.lotNo = column(4);
    o.madeKg = BoardRules::numberOf(column(5));
    o.machCode = column(7);
    o.styleNo = column(8);
    o.comCode = column(9);
    o.wsName = column(10);
    o.nameNo = column(11);
    o.dayGubun = column(12);
    o.serl = column(13);
    o.chimSu = column(15);
    o.rpm = column(17);
    o.unitCount = column(19);
    o.orderDate = column(24);
    o.workerCode = column(26);
    o.workerName = column(28);
    o.machName = column(29);
    o.companyName = column(30);
    o.gubunName = column(31);
    // Column 32 is the function result selected as Title, and BoardRules::overProduced decides on
    // it.
    o.balance = BoardRules::numberOf(column(32));
    o.balanceText = column(33);
    o.poNo = column(34);
    o.wsSerl = column(35);
    o.smpNo = column(36);
    o.bodyGubun = column(37);
    o.passCom = column(38);
    return o;
}

QString nextRollNoQuery(const QString& machineCode, const QString& orderDate)
{
    // Yields one row with the largest ROLL_NUM for the machine on that job date, which
    // BoardReads::highestRollNo reads from the first column.
    return QStringList{
        QStringLiteral(" SELECT MAX(ROLL_NUM) "),
        CRLF,
        QStringLiteral(" FROM MK_DAYMAKE "),
        CRLF,
        QStringLiteral(" WHERE MACH_CODE = '"),
        SqlLiteral::quoted(machineCode.trimmed()),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND JOB_DATE = '"),
        SqlLiteral::quoted(orderDate.trimmed()),
        QStringLiteral("' "),
        CRLF,
    }
        .join(QString());
}

std::optional<QString> closeOrderStatement(const OrderKey& key)
{
    // WS_SERL and NAME_NO are inserted without quotes, so each must pass SqlLiteral::number. If
    // either fails, no statement is built and closeOrder rolls back.
    const auto wsSerl = SqlLiteral::number(key.wsSerl.trimmed());
    const auto nameNo = SqlLiteral::number(key.nameNo.trimmed());
    if (!wsSerl || !nameNo) {
        return std::nullopt;
    }
    // Sets HIDE_YN to 'Y', which workOrderQuery's HIDE_YN filter then excludes, so a closed order
    // drops off the board. Every key part must match, SMP_NO and BODY_GUBUN included, and each
    // value is trimmed first.
    return QStringList{
        QStringLiteral(" UPDATE MK_ROLL_ORDER SET "),
        CRLF,
        QStringLiteral(" HIDE_YN = 'Y' "),
        CRLF,
        QStringLiteral(" WHERE "),
        CRLF,
        QStringLiteral(" MACH_CODE = '"),
        SqlLiteral::quoted(key.machCode.trimmed()),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND PO_NO = '"),
        SqlLiteral::quoted(key.poNo.trimmed()),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND COM_CODE = '"),
        SqlLiteral::quoted(key.comCode.trimmed()),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND WS_SERL = "),
        *wsSerl,
        QStringLiteral(" "),
        CRLF,
        QStringLiteral(" AND NAME_NO = "),
        *nameNo,
        QStringLiteral(" "),
        CRLF,
        QStringLiteral(" AND SMP_NO = '"),
        SqlLiteral::quoted(key.smpNo.trimmed()),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND BODY_GUBUN = '"),
        SqlLiteral::quoted(key.bodyGubun.trimmed()),
        QStringLiteral("' "),
        CRLF,
    }
        .join(QString());
}

QString findDeptQuery(const QString& comCode, const QString& styleNo, const QString& wsName)
{
    // Unlike the other statements, the lines here are joined with LF, and the values are inserted
    // as given, without trimming.
    return QStringList{
        QStringLiteral(" SELECT ISNULL(A.DEPT_CODE, '') "),
        LF,
        QStringLiteral(" FROM  MK_DEPT A INNER JOIN MK_WORKSHEET B "),
        LF,
        QStringLiteral(" ON A.COM_CODE = B.COM_CODE "),
        LF,
        QStringLiteral(" AND A.BUY_CODE = B.BUY_CODE AND A.DIV_CODE = B.DIV_CODE "),
        LF,
        QStringLiteral(" WHERE B.COM_CODE = '"),
        SqlLiteral::quoted(comCode),
        QStringLiteral("'"),
        LF,
        QStringLiteral(" AND B.STYLE_NO =  '"),
        SqlLiteral::quoted(styleNo),
        QStringLiteral("'"),
        LF,
        QStringLiteral(" AND B.WS_NAME = '"),
        SqlLiteral::quoted(wsName),
        QStringLiteral("'"),
        LF,
    }
        .join(QString());
}

} // namespace BoardStatements
