-- The yarn lots allowed for one order line on a job date, with the company that passed each lot.
-- Arguments: customer, PO, worksheet line, name number, job date (YYYY/MM/DD), sample number and
-- body code ('' and '' for an ordinary order). A lot counts from its pass date on.
-- Result: LOT_NO, PASS_COM; oldest pass first.
-- PARAMS: @COM_CODE, @PO_NO, @WS_SERL, @NAME_NO, @JOB_DATE, @SMP_NO, @BODY_GUBUN
SELECT L.LOT_NO, L.PASS_COM
  FROM KT_LOT_PASS L
 WHERE L.COM_CODE = @COM_CODE AND L.PO_NO = @PO_NO
   AND L.WS_SERL = @WS_SERL AND L.NAME_NO = @NAME_NO
   AND L.SMP_NO = @SMP_NO AND L.BODY_GUBUN = @BODY_GUBUN
   AND L.PASS_DATE <= @JOB_DATE
 ORDER BY L.PASS_DATE, L.LOT_NO
