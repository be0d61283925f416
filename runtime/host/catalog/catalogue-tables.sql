-- catalogue-tables.sql - the tables every catalogue's database has, read by the runtime itself.
--
-- Languages and the translation table, the stored statements of the database server with their
-- input variables, the dialogs' input variables and events, the new session's values, the
-- operators of database combo boxes and the data server's catalogue model, with the stored
-- statements the runtime runs on them. A catalogue's build reads this file first and its own
-- file after it, which adds its rows (texts, statements, pages) and its own tables.

-- Languages in row order: a text missing in English falls back to German.
CREATE TABLE SPRACHEN (id TEXT PRIMARY KEY, ersatz_sprache TEXT);
INSERT INTO SPRACHEN VALUES ('de', '');
INSERT INTO SPRACHEN VALUES ('en', 'de');

-- One column per language. Without an index the table is read whole at start-up.
CREATE TABLE QNTR_DICTIONARY (ID TEXT, de TEXT, en TEXT);

-- Scripts kept in the database; a catalogue whose scripts are all files leaves it empty.
CREATE TABLE SCRIPTS (ID TEXT PRIMARY KEY, CONTENT TEXT);

-- Stored statements: a statement that is not here is logged and skipped by its caller.
-- A line feed inside sql_statement is written as the two characters backslash and n.
CREATE TABLE SQL_STATEMENTS (id TEXT PRIMARY KEY, sql_statement TEXT, DATENBANK TEXT);
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);

-- The controls of a dialog that the template expander fills from the store or the database.
CREATE TABLE DLG_IN_VARS (DLG_ID TEXT, VALUE_CTRL_ID TEXT, UNIT_CTRL_ID TEXT, PROG_VAR_USAGE TEXT,
                          PROG_VAR TEXT, PROG_CONTEXT TEXT, FORMAT TEXT, STORE_VALUE TEXT,
                          DESCRIPTION_ID TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_IN_VARS',
  'SELECT DLG_ID, VALUE_CTRL_ID, UNIT_CTRL_ID, PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, FORMAT, '
  || 'STORE_VALUE, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = @DLG_ID', '');
INSERT INTO SQL_IN_VARS VALUES ('DLG_IN_VARS', '@DLG_ID', 'AKTUELLE_MASKE', 'text', 'MASKE');

-- The actions of a dialog's events.
CREATE TABLE DLG_EVENTS (DLG_ID TEXT, EVENT TEXT, SORT INTEGER, action_type TEXT, action TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DLG_EVENT',
  'SELECT action_type, action FROM DLG_EVENTS WHERE DLG_ID = @DLG_ID AND EVENT = @EVENT ORDER BY SORT', '');
-- The dialog and the event being handled are read from the session, where the page object
-- leaves them before the statement runs.
INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@DLG_ID', 'AKTUELLE_MASKE', 'text', '');
INSERT INTO SQL_IN_VARS VALUES ('DLG_EVENT', '@EVENT', 'EVENT', 'text', '');

-- The values every new session starts with.
CREATE TABLE SESSION_VALUES (data_type TEXT, prog_context TEXT, prog_var TEXT, data_value TEXT,
                             data_unit TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('DEFAULT_SESSION_VALUES',
  'SELECT data_type, prog_context, prog_var, data_value, data_unit FROM SESSION_VALUES', '');

-- Relational operators of database combo boxes, read once by the template expander.
CREATE TABLE OPERATOREN (ID TEXT PRIMARY KEY, SQL_REPR TEXT, TYPE TEXT);
INSERT INTO OPERATOREN VALUES ('EQ', '=', 'REL');
INSERT INTO OPERATOREN VALUES ('NE', '<>', 'REL');
INSERT INTO OPERATOREN VALUES ('LT', '<', 'REL');
INSERT INTO OPERATOREN VALUES ('LE', '<=', 'REL');
INSERT INTO OPERATOREN VALUES ('GT', '>', 'REL');
INSERT INTO OPERATOREN VALUES ('GE', '>=', 'REL');

-- The data server's catalogue model: the class hierarchy with its closure, the class
-- descriptions and values, and the configurator's static extra information. They are empty
-- here; their columns are the ones the data server reads, so a catalogue without a class model
-- starts with them as they are.
CREATE TABLE QNTR_HIERARCHY (QNCR_PARENT TEXT, QNCR_CHILD TEXT, QNCR_SORT INTEGER, QNCR_INDEX INTEGER,
                             QNCR_TYPE TEXT, QNCR_FLAG TEXT);
CREATE TABLE QNTR_SHIERARCHY (QNCR_PARENT TEXT, QNCR_DESCENDANT TEXT, QNCR_DISTANCE INTEGER,
                              QNCR_ISLEAVE INTEGER, QNCR_INDEX INTEGER);
CREATE TABLE QNTR_DESCRIPTION (QNCR_CLASS TEXT, QNCR_ATTRIBUTE TEXT, QNCR_DATATYPE TEXT,
                               QNCR_ID_UNITPROFILES TEXT, QNCR_PATH TEXT, QNCR_SUFFIX TEXT,
                               QNCR_MULTIVALUED INTEGER, QNCR_FORMAT TEXT);
CREATE TABLE QNTR_VALUES (QNCR_CLASS TEXT, QNCR_ATTRIBUTE TEXT, QNCR_VALUE TEXT, QNCR_FLAG INTEGER);
CREATE TABLE STATIC_EXTRA_INFO (ID TEXT, EX_ATTR TEXT, EX_VALUE TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('SQL_STATICEXTRAINFO',
  'SELECT ID, EX_ATTR, EX_VALUE FROM STATIC_EXTRA_INFO ORDER BY ID, EX_ATTR', '');
