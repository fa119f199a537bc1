-- CHK_LOT_NO_PASS_COM_MULTI narrowed to the lots whose number contains the search text (letters in
-- either case; the text is matched as it is, without wildcards).
-- PARAMS: @COM_CODE, @PO_NO, @WS_SERL, @NAME_NO, @JOB_DATE, @SMP_NO, @BODY_GUBUN, @SEARCH
SELECT L.LOT_NO, L.PASS_COM
  FROM KT_LOT_PASS L
 WHERE L.COM_CODE = @COM_CODE AND L.PO_NO = @PO_NO
   AND L.WS_SERL = @WS_SERL AND L.NAME_NO = @NAME_NO
   AND L.SMP_NO = @SMP_NO AND L.BODY_GUBUN = @BODY_GUBUN
   AND L.PASS_DATE <= @JOB_DATE
   AND INSTR(UPPER(L.LOT_NO), UPPER(@SEARCH)) > 0
 ORDER BY L.PASS_DATE, L.LOT_NO
