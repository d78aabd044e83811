-- qorvi schema for SQLite. Statements end with a semicolon at the end of a line.
-- Text widths are GBK bytes; the entry forms enforce them, SQLite keeps what it is given.

CREATE TABLE IF NOT EXISTS QTYHXX (
    YH_ID   VARCHAR(20) NOT NULL PRIMARY KEY,
    YH_MC   VARCHAR(40),
    YH_KL   VARCHAR(20),
    YH_LX   VARCHAR(1),
    ISENTER VARCHAR(1),
    FPSYZS  INTEGER,
    BSSYTS  INTEGER
);

-- RZ_JSQ is numbered by the trigger below when an insert leaves it out; a restored entry keeps its own.
-- RZ_SJ holds only the canonical text of a real date-time and RZ_JSQ only whole numbers, whatever tool writes:
-- the list binds the key back in that form, so a row in another form could be listed but never deleted.
CREATE TABLE IF NOT EXISTS QTXTRZGL (
    RZ_SJ  TEXT NOT NULL,
    RZ_JSQ INTEGER,
    YH_ID  VARCHAR(20),
    YH_LX  VARCHAR(1),
    CZ_LX  VARCHAR(2),
    CZ_YM  VARCHAR(50),
    CZ_BM  VARCHAR(40),
    CZ_JG  VARCHAR(100),
    PRIMARY KEY (RZ_SJ, RZ_JSQ),
    CONSTRAINT QTXTRZGL_RZ_SJ_FORM CHECK (
        typeof(RZ_SJ) = 'text' AND length(RZ_SJ) = 23
        AND RZ_SJ GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]'
        AND RZ_SJ >= '0001'
        -- IS, not =: strftime gives null for what is no date-time, and a null check passes.
        AND strftime('%Y-%m-%d %H:%M:%f', RZ_SJ, '+0 days') IS RZ_SJ),
    CONSTRAINT QTXTRZGL_RZ_JSQ_WHOLE CHECK (RZ_JSQ IS NULL OR typeof(RZ_JSQ) = 'integer')
);

CREATE INDEX IF NOT EXISTS QTXTRZGL_RZ_JSQ ON QTXTRZGL (RZ_JSQ);

-- Replaced on every run, so that a database made by an earlier version gets this one.
DROP TRIGGER IF EXISTS QTXTRZGL_NUMBER;

-- MAX + 1 past the largest integer would be a real number shared by every later entry: refused instead.
CREATE TRIGGER QTXTRZGL_NUMBER AFTER INSERT ON QTXTRZGL WHEN NEW.RZ_JSQ IS NULL
BEGIN
    SELECT RAISE(ABORT, '日志计数器已到最大值 9223372036854775807，不能再编号')
        WHERE (SELECT MAX(RZ_JSQ) FROM QTXTRZGL) = 9223372036854775807;
    UPDATE QTXTRZGL SET RZ_JSQ = (SELECT IFNULL(MAX(RZ_JSQ), 0) + 1 FROM QTXTRZGL) WHERE rowid = NEW.rowid;
END;

-- A counter once given is never cleared: only an insert leaves it out, for the trigger above to fill.
CREATE TRIGGER IF NOT EXISTS QTXTRZGL_KEEP_COUNTER BEFORE UPDATE OF RZ_JSQ ON QTXTRZGL WHEN NEW.RZ_JSQ IS NULL
BEGIN
    SELECT RAISE(ABORT, '日志计数器不能为空');
END;

CREATE TABLE IF NOT EXISTS QTYHXXFPHM (
    jddm   VARCHAR(20),
    FPQSHM VARCHAR(20),
    FPZZHM VARCHAR(20),
    jdhm   VARCHAR(20),
    kyzs   INTEGER,
    xzbz   VARCHAR(1)
);

CREATE TABLE IF NOT EXISTS QTCYXXXHDW (
    nsrsbh   VARCHAR(20),
    xhdwmc   VARCHAR(100),
    dh       VARCHAR(40),
    zh       VARCHAR(60),
    dz       VARCHAR(100),
    khyh     VARCHAR(100),
    zgswjgdm VARCHAR(20),
    zgswjgmc VARCHAR(100),
    zzssl    REAL
);
