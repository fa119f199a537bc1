-- Requirement lines of customer orders for the requirement log of one date.
-- A line (MK_WS_STYLE: worksheet line, step, pattern) is listed from its notice date (REQ_DATE) on,
-- while some of it remains to ship or when it shipped on that date.
-- Arguments: date (YYYY/MM/DD); customer, textile group, progress state (-1 or 0: all, 1 in work,
-- 2 not in work, 3 on hold), PO number, buyer ('' = all); an unused text; needle count (0 = all);
-- five unused texts.
-- Result columns: 0 COM_CODE, 1 customer, 2 buyer, 3 style, 4 fabric, 5 step, 6 delivery date,
-- 7 NAME_NO, 8 pattern, 9 ordered kg, 10 shipped on the date, 11 shipped up to the date,
-- 12 remaining, 13 ship-to, 14 memo, 15 SUB_COM, 16 OUT_COM, 17 needle count, 18 PO_NO, 19 WS_SERL;
-- rows of one customer, style and line follow each other.
-- R is built once: as a subquery flattened into the outer query, its two shipment sums would be
-- worked out again wherever the outer query names them. Nearly every line qualifies by its date, so
-- the lines are read straight through (+REQ_DATE) rather than by the date index.
-- PARAMS: @DATE, @COM_CODE, @TG_CODE, @GUBUN, @PO_NO, @BUY_CODE, @ETC1, @CHIM_SU, @ETC2, @ETC3, @ETC4, @ETC5, @ETC6
WITH R AS MATERIALIZED (
        SELECT S.*, A.*,
               (SELECT TOTAL(H.OUT_KG) FROM KT_SHIPMENT H
                 WHERE H.COM_CODE = S.COM_CODE AND H.PO_NO = S.PO_NO AND H.WS_SERL = S.WS_SERL
                   AND H.STEP = S.STEP AND H.NAME_NO = S.NAME_NO AND H.OUT_DATE = A.ARG_DATE) AS DAY_KG,
               (SELECT TOTAL(H.OUT_KG) FROM KT_SHIPMENT H
                 WHERE H.COM_CODE = S.COM_CODE AND H.PO_NO = S.PO_NO AND H.WS_SERL = S.WS_SERL
                   AND H.STEP = S.STEP AND H.NAME_NO = S.NAME_NO AND H.OUT_DATE <= A.ARG_DATE) AS SUM_KG
          FROM (SELECT @DATE AS ARG_DATE, @COM_CODE AS ARG_COM, @TG_CODE AS ARG_TG,
                       CAST(@GUBUN AS INTEGER) AS ARG_GUBUN, @PO_NO AS ARG_PO, @BUY_CODE AS ARG_BUY,
                       CAST(@CHIM_SU AS INTEGER) AS ARG_CHIM) A
          JOIN MK_WS_STYLE S ON +S.REQ_DATE <= A.ARG_DATE)
SELECT R.COM_CODE, IFNULL(T.SNAME, '') AS CUST_NAME, IFNULL(B.BUY_NAME, '') AS BUY_NAME,
       IFNULL(Z.STYLE_NO, '') AS STYLE_NO, IFNULL(W.WS_NAME, '') AS WS_NAME, R.STEP,
       IFNULL(R.DELI_DATE, '') AS DELI_DATE, R.NAME_NO, IFNULL(C.GUBUN_NAME, '') AS GUBUN_NAME,
       R.ORDER_KG, ROUND(R.DAY_KG, 1) AS DAY_KG, ROUND(R.SUM_KG, 1) AS SUM_KG,
       ROUND(R.ORDER_KG - R.SUM_KG, 1) AS JAN_KG,
       IFNULL(R.OUT_NAME, '') AS OUT_NAME, IFNULL(R.SOYO_MEMO, '') AS SOYO_MEMO,
       IFNULL(R.SUB_COM, '') AS SUB_COM, IFNULL(R.OUT_COM, '') AS OUT_COM,
       W.CHIM_SU, R.PO_NO, R.WS_SERL
  FROM R
  LEFT JOIN MK_JSTYLE Z ON Z.COM_CODE = R.COM_CODE AND Z.PO_NO = R.PO_NO
  LEFT JOIN MK_WORKSHEET W ON W.COM_CODE = R.COM_CODE AND W.PO_NO = R.PO_NO AND W.WS_SERL = R.WS_SERL
  LEFT JOIN MK_WS_PATTERN C ON C.COM_CODE = R.COM_CODE AND C.PO_NO = R.PO_NO AND C.WS_SERL = R.WS_SERL
        AND C.NAME_NO = R.NAME_NO
  LEFT JOIN TSL15 T ON T.CODE = R.COM_CODE
  LEFT JOIN MK_BUYER B ON B.BUY_CODE = W.BUY_CODE
 WHERE (R.ARG_COM = '' OR R.COM_CODE = R.ARG_COM)
   AND (R.ARG_TG = '' OR W.TG_CODE = R.ARG_TG)
   AND (R.ARG_PO = '' OR R.PO_NO = R.ARG_PO)
   AND (R.ARG_BUY = '' OR W.BUY_CODE = R.ARG_BUY)
   AND (R.ARG_CHIM = 0 OR W.CHIM_SU = R.ARG_CHIM)
   AND (CASE R.ARG_GUBUN
          WHEN 1 THEN Z.IS_MAKE = 'Y' AND (Z.MAKE_DATE IS NULL OR Z.MAKE_DATE <= R.ARG_DATE)
          WHEN 2 THEN Z.IS_MAKE = 'N' OR (Z.IS_MAKE = 'Y' AND Z.MAKE_DATE > R.ARG_DATE)
          WHEN 3 THEN Z.IS_MAKE = 'H'
          ELSE 1 END)
   AND (ROUND(R.ORDER_KG - R.SUM_KG, 1) > 0 OR R.DAY_KG > 0)
 ORDER BY R.COM_CODE, STYLE_NO, R.PO_NO, R.WS_SERL, R.STEP, R.NAME_NO
