-- The tables and indexes of a first database. Statements are split at semicolons, so no comment may hold one.
-- An existing database gets a change of this file through a step of the update script (docs/releasing.md).

CREATE TABLE USERS (
    UID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE,
    USERNAME TEXT NOT NULL UNIQUE,
    PASSWORD TEXT NOT NULL CHECK (typeof(PASSWORD) = 'text'),
    BUY_CELL BOOL NOT NULL DEFAULT 0,
    INPUT_OUTPUT BOOL NOT NULL DEFAULT 0,
    CLOSE_DAY BOOL NOT NULL DEFAULT 0,
    REPORTING BOOL NOT NULL DEFAULT 0,
    SEARCH BOOL NOT NULL DEFAULT 0,
    INCOME BOOL NOT NULL DEFAULT 0,
    CURS_CHANGE BOOL DEFAULT 0,
    islast BOOL NOT NULL DEFAULT 0
);

CREATE TABLE Valuta (
    UID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    ValutaName TEXT,
    Main BOOL NOT NULL DEFAULT 0
);

CREATE TABLE Expenses (
    UID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    ExpensesName VARCHAR NOT NULL,
    ExpensesType INTEGER NOT NULL
);

CREATE TABLE Cash (
    UID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    ValutaUID INTEGER NOT NULL DEFAULT 0,
    Amount DOUBLE NOT NULL,
    OperationsUID INTEGER NOT NULL
);

CREATE TABLE OldUser (
    UID INTEGER PRIMARY KEY NOT NULL,
    IndividualName VARCHAR,
    IdentificationNumber VARCHAR,
    FamilyName VARCHAR,
    Adress VARCHAR,
    DocumentID VARCHAR,
    PersonIdNumber VARCHAR,
    Official VARCHAR
);

-- AUTOINCREMENT is needed: receipt numbers are read from its counter in sqlite_sequence.
CREATE TABLE Operations (
    UID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE,
    OperationDate DATETIME,
    OperationType INTEGER NOT NULL CHECK (typeof(OperationType) = 'integer'),
    OrderN INTEGER,
    ExpensesUID INTEGER,
    ValutaUID INTEGER,
    OldUserID INTEGER,
    ExchangeRateUID INTEGER,
    Reason TEXT
);

CREATE TABLE ExchangeRate (
    UID INTEGER PRIMARY KEY NOT NULL,
    ValutaUid INTEGER,
    RateBuy DOUBLE DEFAULT (null),
    RateSell DOUBLE DEFAULT (null),
    OpenDate DATETIME NOT NULL DEFAULT (CURRENT_TIMESTAMP),
    CloseDate DATETIME
);

CREATE TABLE WorkDays (
    UID INTEGER PRIMARY KEY NOT NULL,
    OpenDate DATETIME NOT NULL,
    Closed BOOL NOT NULL DEFAULT 0
);

CREATE TABLE information (
    settingname TEXT NOT NULL UNIQUE,
    settingvalue TEXT
);

-- One column only: the first and the last cash row of an operation are found in the order of this index.
-- Add no index that starts with Cash.ValutaUID. The planner takes it and the balance queries get ten times slower.
CREATE INDEX CashByOperation ON Cash (OperationsUID);
CREATE INDEX OperationsByDate ON Operations (OperationDate);
CREATE INDEX OperationsByReceipt ON Operations (OrderN);
CREATE INDEX OperationsByCustomer ON Operations (OldUserID, OperationType);
CREATE INDEX CustomersByName ON OldUser (FamilyName);
CREATE INDEX CustomersByDocument ON OldUser (DocumentID);
CREATE INDEX CustomersByPersonalNumber ON OldUser (PersonIdNumber);
CREATE INDEX RatesByCurrency ON ExchangeRate (ValutaUid);

-- The numbers are fixed: the salary receipts and the quarterly report rely on them (ExpenseKind in core/ledger.h).
INSERT INTO Expenses (UID, ExpensesName, ExpensesType) VALUES
    (1, 'ხელფასი', 0),
    (2, 'ხელფასის საშემოსავლო', 0),
    (3, 'იჯარის ქირა', 0),
    (4, 'კომუნალური', 0),
    (5, 'საკომუნიკაციო', 0),
    (6, 'დაცვა', 0),
    (7, 'ტელეფონი', 0),
    (8, 'ინტერნეტი', 0),
    (9, 'საკანცელარიო', 0),
    (10, 'ელექტროენერგია', 0),
    (11, 'სიგნალიზაცია', 0),
    (12, 'კომპიუტერი', 0),
    (13, 'პრინტერი', 0),
    (14, 'ტონერი', 0),
    (15, 'რეკლამა', 0),
    (16, 'ავეჯი', 0),
    (17, 'სეიფის გადასახადი', 0),
    (18, 'პროგრამა', 0),
    (19, 'მომსახურება', 0),
    (20, 'დამატებითი', 1),
    (21, 'საშემოსავლო', 1);
