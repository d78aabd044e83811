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
CREATE TABLE IF NOT EXISTS QTXTRZGL (
    RZ_SJ  TEXT NOT NULL,
    RZ_JSQ INTEGER,
    YH_ID  VARCHAR(20),
    YH_LX  VARCHAR(1),
    CZ_LX  VARCHAR(2),
    CZ_YM  VARCHAR(50),
    CZ_BM  VARCHAR(40),
    CZ_JG  VARCHAR(100),
    PRIMARY KEY (RZ_SJ, RZ_JSQ)
);

CREATE INDEX IF NOT EXISTS QTXTRZGL_RZ_JSQ ON QTXTRZGL (RZ_JSQ);

CREATE TRIGGER IF NOT EXISTS QTXTRZGL_NUMBER AFTER INSERT ON QTXTRZGL WHEN NEW.RZ_JSQ IS NULL BEGIN UPDATE QTXTRZGL SET RZ_JSQ = (SELECT IFNULL(MAX(RZ_JSQ), 0) + 1 FROM QTXTRZGL) WHERE rowid = NEW.rowid; END;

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
