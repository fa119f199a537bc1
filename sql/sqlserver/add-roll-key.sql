-- Adds the roll key to a mill's MK_DAYMAKE: at most one row per job date, machine, shift, order
-- serial, roll number and lot, the row that a correction or deletion at the terminal names. With
-- the key, when two terminals at one machine save the same next roll number, the second save is
-- refused and its operator told so, instead of the table keeping two rows for one roll.
--
-- Run it once per database, as a login that may alter the table, while no terminal is saving
-- (between shifts): building the index locks MK_DAYMAKE. For example:
--     sqlcmd -S dbserver -d HVMES -U dbadmin -b -i add-roll-key.sql
-- It can run again at any time: it changes nothing when MK_DAYMAKE already has a unique index or
-- primary key on exactly these six columns. When rows already share a key it adds nothing, lists
-- those rows, and ends with an error (so sqlcmd -b exits non-zero); settle those rows first.

SET NOCOUNT ON;
SET XACT_ABORT ON;

DECLARE @db sysname = DB_NAME();
DECLARE @existing sysname;

IF OBJECT_ID(N'dbo.MK_DAYMAKE', N'U') IS NULL
BEGIN
    RAISERROR (N'Database %s has no table dbo.MK_DAYMAKE: nothing was changed.', 16, 1, @db);
    RETURN;
END;

-- A unique index or primary key whose key columns are exactly the six, under whatever name.
SELECT TOP (1) @existing = i.name
  FROM sys.indexes AS i
 WHERE i.object_id = OBJECT_ID(N'dbo.MK_DAYMAKE')
   AND i.is_unique = 1
   AND (SELECT COUNT(*)
          FROM sys.index_columns AS ic
         WHERE ic.object_id = i.object_id AND ic.index_id = i.index_id AND ic.key_ordinal > 0) = 6
   AND NOT EXISTS (SELECT 1
                     FROM sys.index_columns AS ic
                     JOIN sys.columns AS c ON c.object_id = ic.object_id AND c.column_id = ic.column_id
                    WHERE ic.object_id = i.object_id AND ic.index_id = i.index_id AND ic.key_ordinal > 0
                      AND c.name NOT IN (N'JOB_DATE', N'MACH_CODE', N'DAY_GUBUN', N'ORD_SERL', N'ROLL_NUM', N'LOT_NO'));

IF @existing IS NOT NULL
BEGIN
    PRINT N'dbo.MK_DAYMAKE already has the roll key (index ' + @existing + N'): nothing was changed.';
    RETURN;
END;

IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.MK_DAYMAKE') AND name = N'UX_MK_DAYMAKE_ROLL')
BEGIN
    RAISERROR (N'dbo.MK_DAYMAKE has an index UX_MK_DAYMAKE_ROLL on other columns: nothing was changed. Drop or rename it, then run this script again.', 16, 1);
    RETURN;
END;

-- The check and the index in one transaction, the table locked, so no row can slip in between.
BEGIN TRANSACTION;

IF EXISTS (SELECT 1
             FROM dbo.MK_DAYMAKE WITH (TABLOCKX, HOLDLOCK)
            GROUP BY JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, ROLL_NUM, LOT_NO
           HAVING COUNT(*) > 1)
BEGIN
    -- The rows in the way, one line per shared key.
    SELECT JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, ROLL_NUM, LOT_NO, COUNT(*) AS ROWS_WITH_THIS_KEY
      FROM dbo.MK_DAYMAKE
     GROUP BY JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, ROLL_NUM, LOT_NO
    HAVING COUNT(*) > 1
     ORDER BY JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, ROLL_NUM, LOT_NO;
    ROLLBACK TRANSACTION;
    RAISERROR (N'dbo.MK_DAYMAKE has rows that share a roll key (listed above): nothing was changed. Correct or remove the extra rows, then run this script again.', 16, 1);
    RETURN;
END;

CREATE UNIQUE NONCLUSTERED INDEX UX_MK_DAYMAKE_ROLL
    ON dbo.MK_DAYMAKE (JOB_DATE, MACH_CODE, DAY_GUBUN, ORD_SERL, ROLL_NUM, LOT_NO);

COMMIT TRANSACTION;

PRINT N'Added the roll key UX_MK_DAYMAKE_ROLL to dbo.MK_DAYMAKE.';
